# Makes the package of a build with cpack, into the working directory, and
# holds it to what the README promises a user, with CMake alone:
#
#   cmake -DCPACK_CONFIG=<CPackConfig.cmake> -DCONFIG=<configuration>
#         -DSTATIC=<MEOW_STATIC> -DMSVC=<bool> -DVERSION=<version>
#         -DPLATFORM=<platform> -DREADME=<README.md> -DREPRODUCIBLE=<bool>
#         [-DHEADER_TIME=ON] [-DEPOCH=<seconds>]
#         [-DCPACK_ARGUMENTS=<list>] [-DREFUSED=<text>]
#         [-DEXPECTED=<golden file> [-DEMULATOR=<launcher;args>]] -P check_package.cmake
#
# The expectation is the README's own (PackagePromise.cmake): the row of its
# table of archives for <platform> names the archive and every file in it.
# Under that name (with -custom for any build but a statically linked Release
# one, as the README says), the check holds
# - the archive, with a .sha256 file beside it that is exactly the line
#   sha256sum writes for it (VerifyChecksum.cmake);
# - its entries: every one under the archive's top directory, and its files
#   exactly those of the row; the README the same bytes as <readme>; the
#   program of the platform's format and machine, with no symbol table, and
#   linked statically (no program interpreter, which loads shared libraries,
#   or a meow.exe that imports only the DLLs the README lists);
# - every entry dated with the time that the check works out itself: EPOCH
#   (given to cpack as SOURCE_DATE_EPOCH), else the caller's
#   SOURCE_DATE_EPOCH, else the commit's time as git reads it in the source
#   tree; the PE header too where HEADER_TIME is on. Where git reads no
#   time, the entries must share one;
# - where REPRODUCIBLE is true (the archive was written again, not CPack's
#   own), the rest of what makes two archives the same bytes: the entries in
#   name order, owned by 0:0, directories and the program rwxr-xr-x and the
#   other files rw-r--r--;
# - with EXPECTED, the unpacked program passes check_report.cmake.
#
# CPACK_ARGUMENTS go to cpack as they are. With REFUSED, cpack must fail with
# a CMake Error that says that text (Refusal.cmake), and leave neither the
# archive nor a checksum.
#
# cpack is told that this is the suite's own check, into a run directory of
# the suite: it packages the program that the suite tests, as it is, where
# it would otherwise build it first and ask for a finished suite run that
# passed on it. It is told the build is made with Ninja, which has no
# preinstall step: with Makefiles, cpack would build the preinstall target.
cmake_minimum_required(VERSION 3.25)

foreach(var CPACK_CONFIG CONFIG STATIC VERSION PLATFORM README REPRODUCIBLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_package.cmake: ${var} is not set")
  endif()
endforeach()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${source_dir}/cmake/ProgramImage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VerifyChecksum.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Refusal.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PackagePromise.cmake)

# ---- What the README promises ----

meow_package_promise("${README}" "${PLATFORM}" promise)
if(NOT promise_FOUND)
  message(FATAL_ERROR "${README} lists no archive for ${PLATFORM}")
elseif(promise_ERROR)
  message(FATAL_ERROR "${promise_ERROR}")
endif()
set(suffix "${promise_SUFFIX}")
set(files "${promise_FILES}")
set(program_file "${promise_PROGRAM}")
set(readme_file "${promise_README}")
string(TOUPPER "${CONFIG}" upper_config)
set(name meow-${VERSION}-${PLATFORM})
if(STATIC AND upper_config STREQUAL "RELEASE")
  set(shipping TRUE)
else()
  string(APPEND name -custom)
  set(shipping FALSE)
endif()

# The program for each platform, and the DLLs the README says meow.exe imports.
set(format_windows-x86_64 PE)
set(machine_windows-x86_64 8664)
set(format_linux-x86_64 ELF)
set(machine_linux-x86_64 003e)
set(format_linux-s390x ELF)
set(machine_linux-s390x 0016)
set(imports KERNEL32.dll)
if(NOT MSVC)
  list(APPEND imports msvcrt.dll)
endif()

# The time: the test's own, or the commit's as git reads it in this tree alone
# (GIT_DIR and the other variables of a repository unset, and no repository
# above the tree).
set(time "")
if(DEFINED EPOCH)
  set(time "${EPOCH}")
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(time "$ENV{SOURCE_DATE_EPOCH}")
elseif(EXISTS "${source_dir}/.git")
  find_program(git NAMES git NO_CACHE)
  if(git)
    execute_process(COMMAND "${git}" rev-parse --local-env-vars OUTPUT_VARIABLE locals ERROR_QUIET)
    string(REGEX MATCHALL "[A-Za-z0-9_]+" locals "${locals}")
    list(TRANSFORM locals PREPEND --unset=)
    get_filename_component(above "${source_dir}" DIRECTORY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${locals} "GIT_CEILING_DIRECTORIES=${above}"
                            "${git}" log -1 --no-show-signature --format=%ct
                    WORKING_DIRECTORY "${source_dir}" OUTPUT_VARIABLE commit_time ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(commit_time MATCHES "^[0-9]+$")
      set(time "${commit_time}")
    endif()
  endif()
endif()

# ---- The package ----

set(made ${CMAKE_CURRENT_BINARY_DIR}/made)
set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)
file(REMOVE_RECURSE "${made}" "${unpacked}")

set(command ${CMAKE_CPACK_COMMAND} --config "${CPACK_CONFIG}" -B "${made}"
    -D CPACK_CMAKE_GENERATOR=Ninja -D CPACK_MEOW_SUITE_CHECK=ON ${CPACK_ARGUMENTS})
if(NOT CONFIG STREQUAL "")
  list(APPEND command -C "${CONFIG}")
endif()
if(DEFINED EPOCH)
  list(PREPEND command ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH})
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)
set(archive ${made}/${name}${suffix})

if(DEFINED REFUSED)
  meow_check_refusal("${status}" "${output}" "${REFUSED}" fault)
  if(fault)
    message(FATAL_ERROR "cpack: ${fault}")
  endif()
  foreach(left "${archive}" "${archive}.sha256")
    if(EXISTS "${left}")
      message(FATAL_ERROR "the refused cpack left ${left}")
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
  endif()
  if(REPRODUCIBLE)
    if(type STREQUAL "d" OR file STREQUAL program_file)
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
list(SORT listed_files)
if(NOT listed_files STREQUAL files)
  list(JOIN listed_files ", " listed)
  list(JOIN files ", " promised_files)
  string(APPEND faults "the archive holds the files ${listed}; the README lists ${promised_files}\n")
endif()
if(REPRODUCIBLE)
  set(sorted "${entries}")
  list(SORT sorted)
  if(NOT sorted STREQUAL entries)
    list(JOIN entries ", " in_order)
    string(APPEND faults "the entries are not in name order: ${in_order}\n")
  endif()
endif()

file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${unpacked}")
set(top ${unpacked}/${name})
set(readme_entry ${top}/${readme_file})
if(EXISTS "${readme_entry}")
  file(SHA256 "${readme_entry}" packaged)
  file(SHA256 "${README}" source)
  if(NOT packaged STREQUAL source)
    string(APPEND faults "${readme_file} is not ${README}\n")
  endif()
endif()

set(program ${top}/${program_file})
if(EXISTS "${program}")
  meow_read_program("${program}" image)
  set(format "${format_${PLATFORM}}")
  set(machine "${machine_${PLATFORM}}")
  if(NOT image_FORMAT STREQUAL format)
    string(APPEND faults "${program_file} is a ${image_FORMAT} program, not ${format}\n")
  endif()
  if(NOT image_MACHINE STREQUAL machine)
    string(APPEND faults "${program_file} is for machine ${image_MACHINE}, not ${machine}\n")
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
endif()
