# Makes the package of a build with cpack, into ./made, and holds it to what
# the README promises (Readme.cmake), with CMake alone:
#
#   cmake -DCPACK_CONFIG=<CPackConfig.cmake> -DCONFIG=<configuration>
#         -DSTATIC=<MEOW_STATIC> -DMSVC=<bool> -DVERSION=<version>
#         -DPLATFORM=<platform> -DREADME=<README.md> -DREWRITTEN=<bool>
#         [-DHEADER_TIME=ON] [-DEPOCH=<seconds>] [-DCPACK_ARGUMENTS=<list>]
#         [-DREFUSED=<text> [-DEARLIER=ON [-DSTUCK=ON]]]
#         [-DEXPECTED=<golden file> [-DEMULATOR=<launcher;args>]] -P check_package.cmake
#
# Every check: under the README's name (with -custom for any build but a
# static Release one), the .sha256 file is sha256sum's line; every entry is a
# file or a directory under the top directory; the program is built for
# <platform>, with no symbol table, and for the shipping name static (no
# program interpreter, or only the DLLs the README names); every entry is
# dated EPOCH, else the caller's SOURCE_DATE_EPOCH, else the commit's time
# (one time, where git reads none), as is the PE header with HEADER_TIME;
# where REWRITTEN (not CPack's own archive), the entries are in name order,
# owned by 0:0, with modes rwxr-xr-x (directories and the program) and
# rw-r--r--. With EXPECTED (package/archive), the archive's files are those
# of the README's table, the README and the license the source's bytes, the
# README linking to no file that the archive lacks; the unpacked program
# passes check_report.cmake, and the README's download commands, as written,
# print OK and the report under sh and, where it is found, under an
# interactive zsh with its default options. A check that passes names the
# SHA-256 of the archive it checked, which cpack reads in ctest's record.
#
# CPACK_ARGUMENTS go to cpack as they are. With REFUSED, cpack must fail with
# a CMake Error that says that text (Refusal.cmake) and leave no archive nor
# checksum, with EARLIER not even that of a cpack run before it.
#
# cpack packages without its gate (CPACK_MEOW_UNGATED_SUITE_CHECK), the
# program as it is, as if Ninja (no preinstall step) built it. The check runs
# in a cmake of its own: once it ends, passing or failing, no archive or
# checksum of it is left, and ./unpacked holds what it unpacked.
cmake_minimum_required(VERSION 3.25)

set(made ${CMAKE_CURRENT_BINARY_DIR}/made)
set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)
set(downloaded ${CMAKE_CURRENT_BINARY_DIR}/downloaded)
if(NOT MEOW_CHECK_INNER)
  set(command "[==[${CMAKE_COMMAND}]==] -DMEOW_CHECK_INNER=ON")
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(i RANGE 1 ${last})
    string(APPEND command " [==[${CMAKE_ARGV${i}}]==]")
  endforeach()
  cmake_language(EVAL CODE "execute_process(COMMAND ${command} RESULT_VARIABLE status)")
  file(REMOVE_RECURSE "${made}" "${downloaded}")
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "check_package.cmake failed: see above (what it unpacked is in ${unpacked})")
  endif()
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(CPACK_CONFIG CONFIG STATIC VERSION PLATFORM README REWRITTEN)
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VerifyChecksum.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Refusal.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Readme.cmake)
include(${source_dir}/cmake/Git.cmake)

# ---- What the README promises ----

meow_package_promise("${README}" "${PLATFORM}" "${MSVC}" promise)
if(NOT promise_FOUND)
  message(FATAL_ERROR "README.md's table of archives lists none for ${PLATFORM}")
elseif(promise_ERROR)
  message(FATAL_ERROR "${promise_ERROR}")
endif()
set(suffix "${promise_SUFFIX}")
set(files "${promise_FILES}")
set(program_file "${promise_PROGRAM}")
string(TOUPPER "${CONFIG}" upper_config)
set(name meow-${VERSION}-${PLATFORM})
if(STATIC AND upper_config STREQUAL "RELEASE")
  set(shipping TRUE)
else()
  string(APPEND name -custom)
  set(shipping FALSE)
endif()

# The time: the test's own, else the caller's, else the commit's as git reads
# it in this tree alone.
set(imports "${promise_IMPORTS}")
set(time "")
if(DEFINED EPOCH)
  set(time "${EPOCH}")
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(time "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${source_dir}/.git")
  meow_run_git("${source_dir}" commit_time log -1 --no-show-signature --format=%ct)
  if(commit_time MATCHES "^[0-9]+$")
    set(time "${commit_time}")
  endif()
endif()

# ---- The package ----

file(REMOVE_RECURSE "${made}" "${unpacked}" "${downloaded}")

set(command ${CMAKE_CPACK_COMMAND} --config "${CPACK_CONFIG}" -B "${made}"
    -D CPACK_CMAKE_GENERATOR=Ninja -D CPACK_MEOW_UNGATED_SUITE_CHECK=ON)
if(NOT CONFIG STREQUAL "")
  list(APPEND command -C "${CONFIG}")
endif()
set(archive ${made}/${name}${suffix})
if(EARLIER)
  # A refused cpack removes the archive that an earlier one made, and its
  # checksum; with STUCK, a directory stands where that checksum was.
  execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0" OR NOT EXISTS "${archive}")
    message(FATAL_ERROR "the cpack before the refused one failed (${status}):\n${output}")
  endif()
  if(STUCK)
    file(REMOVE "${archive}.sha256")
    file(MAKE_DIRECTORY "${archive}.sha256")
  endif()
endif()
if(DEFINED EPOCH)
  list(PREPEND command ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH})
endif()
# Expanded here, a generator list such as TGZ\;ZIP stays one argument.
execute_process(COMMAND ${command} ${CPACK_ARGUMENTS} OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)

if(DEFINED REFUSED)
  meow_check_refusal("${status}" "${output}" "${REFUSED}" fault)
  if(fault)
    message(FATAL_ERROR "cpack: ${fault}")
  endif()
  file(GLOB left "${made}/meow-*")
  foreach(file IN LISTS left)
    if(NOT IS_DIRECTORY "${file}")
      message(FATAL_ERROR "the refused cpack left ${file}")
    endif()
  endforeach()
  return()
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()
if(NOT EXISTS "${archive}")
  message(FATAL_ERROR "cpack made no ${name}${suffix}, the README's name for it:\n${output}")
endif()

set(faults "")
meow_verify_checksum("${archive}" fault)
string(APPEND faults "${fault}")

# The entries as the archive lists them, in its order:
# <mode> <links> <owner> <group> <size> <date, three words> <name>
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tvf "${archive}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${archive} cannot be listed (${status})")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(listed_files "")
string(LENGTH "${name}/" top_length)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^(.)([-rwxsStT]+)[+]? +[0-9]+ +([^ ]+) +([^ ]+) +[0-9,]+ +[^ ]+ +[^ ]+ +[^ ]+ (.+)$")
    message(FATAL_ERROR "${archive}: a line of its listing cannot be read: ${line}")
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(permissions "${CMAKE_MATCH_2}")
  set(mode "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  set(owner "${CMAKE_MATCH_3}:${CMAKE_MATCH_4}")
  set(entry "${CMAKE_MATCH_5}")
  if(NOT type STREQUAL "-" AND NOT type STREQUAL "d")
    string(APPEND faults "${entry} is neither a file nor a directory (${mode})\n")
    continue()
  endif()
  list(APPEND entries "${entry}")
  string(SUBSTRING "${entry}" 0 ${top_length} top)
  if(NOT top STREQUAL "${name}/")
    string(APPEND faults "${entry} is not under ${name}/\n")
    continue()
  endif()
  string(SUBSTRING "${entry}" ${top_length} -1 file)
  if(type STREQUAL "-")
    list(APPEND listed_files "${file}")
    if(file MATCHES "(^|/)meow(\\.exe)?$")
      set(program_file "${file}")
    endif()
  endif()
  if(REWRITTEN)
    if(type STREQUAL "d" OR file MATCHES "(^|/)meow(\\.exe)?$")
      set(want rwxr-xr-x)
    else()
      set(want rw-r--r--)
    endif()
    if(NOT permissions STREQUAL want)
      string(APPEND faults "${entry} has the mode ${mode}, not ${type}${want}\n")
    endif()
    if(NOT owner STREQUAL "0:0")
      string(APPEND faults "${entry} is owned by ${owner}, not 0:0\n")
    endif()
  endif()
endforeach()
# The layout, once: package/archive holds the files to the README's table.
if(DEFINED EXPECTED)
  set(lacks "${files}")
  set(besides "${listed_files}")
  list(REMOVE_ITEM lacks ${listed_files})
  list(REMOVE_ITEM besides ${files})
  if(lacks OR besides)
    list(JOIN files ", " promised)
    list(JOIN lacks ", " lacks)
    list(JOIN besides ", " besides)
    string(APPEND faults "README.md's table of archives lists, for ${PLATFORM}: ${promised}; this "
                         "archive lacks: ${lacks}; and holds besides: ${besides}\n")
  endif()
endif()
if(REWRITTEN)
  set(sorted "${entries}")
  list(SORT sorted)
  if(NOT sorted STREQUAL entries)
    list(JOIN entries ", " in_order)
    string(APPEND faults "the entries are not in name order: ${in_order}\n")
  endif()
endif()

file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${unpacked}")
set(top ${unpacked}/${name})
if(DEFINED EXPECTED)
  # The README and the license: the source tree's own bytes.
  foreach(file IN LISTS files)
    get_filename_component(source "${file}" NAME)
    if(NOT file STREQUAL program_file AND EXISTS "${top}/${file}")
      file(SHA256 "${top}/${file}" packaged)
      file(SHA256 "${source_dir}/${source}" source_sha256)
      if(NOT packaged STREQUAL source_sha256)
        string(APPEND faults "${file} is not ${source_dir}/${source}\n")
      endif()
    endif()
  endforeach()

  # Each relative link of the README, as it lies in the archive, finds its file.
  set(readme_file "${top}/${promise_README}")
  get_filename_component(readme_directory "${readme_file}" DIRECTORY)
  if(EXISTS "${readme_file}")
    file(READ "${readme_file}" text)
    string(REGEX MATCHALL "\\]\\([^)]+\\)" links "${text}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\]\\(([^)#]*).*$" "\\1" target "${link}")
      if(NOT target MATCHES "^[a-z]+:" AND NOT target STREQUAL "" AND NOT EXISTS "${readme_directory}/${target}")
        string(APPEND faults "${promise_README} links to ${target}, which the archive lacks\n")
      endif()
    endforeach()
  endif()
endif()

set(program ${top}/${program_file})
if(EXISTS "${program}")
  meow_read_program("${program}" image)
  if(NOT image_PLATFORM STREQUAL PLATFORM)
    string(APPEND faults "${program_file} is a program for ${image_PLATFORM}, not ${PLATFORM}\n")
  endif()
  if(image_SYMBOLS)
    string(APPEND faults "${program_file} has a symbol table: it was not stripped\n")
  endif()
  if(shipping AND image_FORMAT STREQUAL "ELF")
    if(image_INTERPRETER)
      string(APPEND faults "${program_file} names a program interpreter: it is not linked statically\n")
    endif()
  elseif(shipping AND NOT image_IMPORTS STREQUAL imports)
    string(APPEND faults "${program_file} imports ${image_IMPORTS}, not exactly ${imports}\n")
  endif()
endif()

# Every entry's time, whether the archive was written again or is CPack's
# own, whose writer dates each entry with the SOURCE_DATE_EPOCH that cpack
# sets.
set(dated "")
foreach(entry IN LISTS entries)
  file(TIMESTAMP "${unpacked}/${entry}" entry_time "%s" UTC)
  list(APPEND dated "${entry_time}")
  if(NOT time STREQUAL "" AND NOT entry_time STREQUAL time)
    string(APPEND faults "${entry} is dated ${entry_time}, not ${time}\n")
  endif()
endforeach()
if(time STREQUAL "")
  list(REMOVE_DUPLICATES dated)
  list(LENGTH dated times)
  if(NOT times EQUAL 1)
    string(APPEND faults "the entries carry several times (${dated}), not one\n")
  endif()
  list(GET dated 0 time)
  message(STATUS "git reads no commit time in ${source_dir}: the entries are held to one time")
endif()
if(HEADER_TIME AND EXISTS "${program}" AND NOT image_TIME STREQUAL time)
  string(APPEND faults "${program_file}'s PE header is dated ${image_TIME}, not ${time}\n")
endif()

if(faults)
  message(FATAL_ERROR "${name}${suffix}:\n${faults}")
endif()

if(DEFINED EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DEXPECTED=${EXPECTED}
                          "-DEMULATOR=${EMULATOR}" -P ${CMAKE_CURRENT_LIST_DIR}/check_report.cmake
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "the unpacked ${program_file} failed its report check")
  endif()
  # The README's download commands for this archive run as written, pasted
  # into each shell that the README names for them, in a directory that
  # holds only the two downloaded files: sha256sum's OK or PowerShell's True,
  # then the report, byte for byte, and nothing on standard error; on
  # Windows, the first two lines print False for a changed archive. zsh is
  # interactive, as a user's is, with -f taking no user's startup file, and
  # prompts that print nothing (PROMPT_CR still writes a CR before each).
  # PowerShell passes meow's output on as lines, so a line break may follow
  # the report there.
  find_program(sha256sum NAMES sha256sum NO_CACHE)
  find_program(zsh NAMES zsh NO_CACHE)
  find_program(pwsh NAMES pwsh NO_CACHE)
  set(shells "")
  if(CMAKE_HOST_WIN32)
    set(language powershell)
    set(shells powershell)
    if(pwsh)
      list(APPEND shells pwsh)
    endif()
    set(verified "True\r\n")
  elseif(sha256sum)
    set(language sh)
    set(shells sh)
    if(zsh)
      list(APPEND shells zsh)
    else()
      message(STATUS "no zsh here: the README's download commands ran under sh alone")
    endif()
    set(verified "${name}${suffix}: OK\n")
  endif()
  if(shipping AND shells)
    meow_readme_block("${README}" "## Download and run" ${language} "${name}${suffix}|[$]version" download)
    string(REPLACE "$version" "${VERSION}" for_this "${download}")
    string(FIND "${for_this}" "${name}${suffix}" named)
  endif()
  if(shipping AND shells AND NOT named EQUAL -1)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/download.sh" "${download}\n")
    string(REGEX MATCH "^[^\n]*\n[^\n]*" verify "${download}")
    file(READ "${EXPECTED}" report HEX)
    string(HEX "${verified}" verified)
    include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)
    foreach(shell IN LISTS shells)
      foreach(archive_state as-made changed)
        if(archive_state STREQUAL "changed" AND NOT language STREQUAL "powershell")
          continue()
        endif()
        file(REMOVE_RECURSE "${downloaded}")
        file(COPY "${archive}" "${archive}.sha256" DESTINATION "${downloaded}")
        set(input "")
        if(shell STREQUAL "zsh")
          set(run ${CMAKE_COMMAND} -E env PS1= PROMPT_EOL_MARK= ${zsh} -f -i)
          set(input INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/download.sh")
        elseif(shell STREQUAL "sh")
          set(run sh)
          set(input INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/download.sh")
        elseif(archive_state STREQUAL "changed")
          file(APPEND "${downloaded}/${name}${suffix}" "changed")
          set(run ${shell} -NoProfile -NonInteractive -Command "${verify}")
        else()
          set(run ${shell} -NoProfile -NonInteractive -Command "${download}")
        endif()
        execute_process(COMMAND ${run} ${input} WORKING_DIRECTORY "${downloaded}"
                        OUTPUT_VARIABLE printed ERROR_VARIABLE errors RESULT_VARIABLE status)
        string(HEX "${printed}" actual)
        set(expected "${verified}${report}")
        if(archive_state STREQUAL "changed")
          string(HEX "False\r\n" expected)
        elseif(language STREQUAL "powershell" AND actual STREQUAL "${expected}0d0a")
          set(actual "${expected}")
        endif()
        meow_first_difference("${expected}" "${actual}" where)
        string(REPLACE "\r" "" errors "${errors}")
        # Windows PowerShell may write Expand-Archive's progress to a
        # redirected standard error as CLIXML: progress is no error.
        if(errors MATCHES "^#< CLIXML\n" AND NOT errors MATCHES "S=\"Error\"")
          set(errors "")
        endif()
        if(where OR NOT status STREQUAL "0" OR NOT errors STREQUAL "")
          message(FATAL_ERROR "The README's download commands, pasted into ${shell} with the archive "
                              "${archive_state} (status ${status}), did not print what they promise: "
                              "${where}\n${download}\n${errors}")
        endif()
      endforeach()
    endforeach()
  endif()
endif()

# What ctest's record keeps of the archive checked, which cpack compares
# with the one it makes (package/archive's alone).
file(SHA256 "${archive}" sha256)
message(STATUS "meow's archive SHA-256: ${sha256} (${name}${suffix})")
