# Makes the package of a build with cpack, into the working directory, and
# checks it as a user gets it, with CMake alone:
#
#   cmake -DCPACK_CONFIG=<CPackConfig.cmake> -DCONFIG=<configuration>
#         -DSTATIC=<MEOW_STATIC> -DVERSION=<version> -DPLATFORM=<platform>
#         -DSUFFIX=<.tar.gz|.zip> -DPROGRAM=<bin/...> -DREADME=<README.md>
#         -DREADME_ENTRY=<where the README is in the archive>
#         -DFORMAT=<ELF|PE> [-DMACHINE=<4 hex digits>] [-DIMPORTS=<DLLs>]
#         -DREPRODUCIBLE=<bool> -DHEADER_TIME=<bool> [-DEPOCH=<seconds> [-DREFUSED=ON]]
#         [-DEXPECTED=<golden file> [-DEMULATOR=<launcher;args>]] -P check_package.cmake
#
# - cpack succeeds and makes the archive meow_package_name() names for this
#   build, with a .sha256 file beside it that is exactly the line sha256sum
#   writes for it (VerifyChecksum.cmake);
# - the archive holds exactly the program and the README, under the archive's
#   own name; the README as it is in the source tree; a program without a
#   symbol table, of the given format and machine;
# - for the shipping build, the program is linked statically: an ELF program
#   names no interpreter and no shared library, and a PE program imports
#   exactly IMPORTS;
# - where REPRODUCIBLE is true, every entry carries the time cpack settled
#   (EPOCH, given to cpack as SOURCE_DATE_EPOCH, where it is set), and so
#   does the PE header where HEADER_TIME is true;
# - with EXPECTED, the unpacked program passes check_report.cmake.
#
# With REFUSED, EPOCH is a time the archive cannot hold: cpack must fail
# before it writes anything, with an error that names SOURCE_DATE_EPOCH, and
# leave neither the archive nor a checksum.
#
# cpack is told the build is made with Ninja, which has no preinstall step:
# with Makefiles, that step would build the program, and a check only looks.
cmake_minimum_required(VERSION 3.25)

foreach(var CPACK_CONFIG CONFIG STATIC VERSION PLATFORM SUFFIX PROGRAM README README_ENTRY FORMAT
            REPRODUCIBLE HEADER_TIME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_package.cmake: ${var} is not set")
  endif()
endforeach()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${source_dir}/cmake/PackageName.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VerifyChecksum.cmake)

set(made ${CMAKE_CURRENT_BINARY_DIR}/made)
set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)
file(REMOVE_RECURSE "${made}" "${unpacked}")

set(command ${CMAKE_CPACK_COMMAND} --config "${CPACK_CONFIG}" -B "${made}"
    -D CPACK_CMAKE_GENERATOR=Ninja)
if(NOT CONFIG STREQUAL "")
  list(APPEND command -C "${CONFIG}")
endif()
if(DEFINED EPOCH)
  list(PREPEND command ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH})
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output
                RESULT_VARIABLE status)
meow_package_name("${STATIC}" "${CONFIG}" ${VERSION} ${PLATFORM} name)
set(archive ${made}/${name}${SUFFIX})

if(REFUSED)
  if(status STREQUAL "0")
    message(FATAL_ERROR "cpack took SOURCE_DATE_EPOCH=${EPOCH}:\n${output}")
  endif()
  if(NOT output MATCHES "CMake Error.*SOURCE_DATE_EPOCH")
    message(FATAL_ERROR "cpack failed, but no error names SOURCE_DATE_EPOCH:\n${output}")
  endif()
  foreach(left "${archive}" "${archive}.sha256")
    if(EXISTS "${left}")
      message(FATAL_ERROR "the failed cpack left ${left}")
    endif()
  endforeach()
  return()
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()
if(NOT EXISTS "${archive}")
  message(FATAL_ERROR "cpack made no ${name}${SUFFIX}:\n${output}")
endif()

set(faults "")
meow_verify_checksum("${archive}" fault)
string(APPEND faults "${fault}")

# The entries as the archive lists them, files only: CPack's own archives and
# the rewritten ones list directories alike.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf "${archive}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${archive} cannot be listed (${status})")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
set(files ${entries})
list(FILTER files EXCLUDE REGEX "/$")
list(SORT files)
set(expected ${name}/${PROGRAM} ${name}/${README_ENTRY})
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "${faults}${name}${SUFFIX} holds:\n  ${files}\nexpected exactly:\n  ${expected}")
endif()

file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${unpacked}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${README}"
                        "${unpacked}/${name}/${README_ENTRY}" RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  string(APPEND faults "${README_ENTRY} differs from ${README}\n")
endif()

set(program ${unpacked}/${name}/${PROGRAM})
meow_read_program("${program}" image)
if(NOT image_FORMAT STREQUAL FORMAT)
  string(APPEND faults "${PROGRAM} is a ${image_FORMAT} program, not ${FORMAT}\n")
endif()
if(MACHINE AND NOT image_MACHINE STREQUAL MACHINE)
  string(APPEND faults "${PROGRAM} is for machine ${image_MACHINE}, not ${MACHINE}\n")
endif()
if(image_SYMBOLS)
  string(APPEND faults "${PROGRAM} has a symbol table: it was not stripped\n")
endif()
if(name_SHIPPING)
  if(image_FORMAT STREQUAL "ELF")
    if(image_INTERPRETER)
      string(APPEND faults "${PROGRAM} names a program interpreter: it is not linked statically\n")
    endif()
    if(NOT "${image_NEEDED}" STREQUAL "")
      string(APPEND faults "${PROGRAM} needs ${image_NEEDED}: it is not linked statically\n")
    endif()
  elseif(NOT image_IMPORTS STREQUAL IMPORTS)
    string(APPEND faults "${PROGRAM} imports ${image_IMPORTS}; "
                         "linked statically, it imports exactly ${IMPORTS}\n")
  endif()
endif()

if(REPRODUCIBLE)
  string(REGEX MATCH "Package entries dated ([0-9]+)" dated "${output}")
  set(time "${CMAKE_MATCH_1}")
  if(DEFINED EPOCH AND NOT time STREQUAL EPOCH)
    string(APPEND faults "cpack dated the package '${time}', not ${EPOCH}\n")
  endif()
  foreach(entry IN LISTS entries)
    file(TIMESTAMP "${unpacked}/${entry}" entry_time "%s" UTC)
    if(NOT entry_time STREQUAL time)
      string(APPEND faults "${entry} is dated ${entry_time}, not ${time}\n")
    endif()
  endforeach()
  if(HEADER_TIME AND NOT image_TIME STREQUAL time)
    string(APPEND faults "${PROGRAM}'s PE header is dated ${image_TIME}, not ${time}\n")
  endif()
endif()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()

if(DEFINED EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DEXPECTED=${EXPECTED}
                          "-DEMULATOR=${EMULATOR}" -P ${CMAKE_CURRENT_LIST_DIR}/check_report.cmake
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "the unpacked ${PROGRAM} failed its report check")
  endif()
endif()
