# Makes the package of a build with cpack, into the working directory, and
# checks it as a user gets it, with CMake alone:
#
#   cmake -DCPACK_CONFIG=<CPackConfig.cmake> -DCONFIG=<configuration>
#         -DSTATIC=<MEOW_STATIC> -DMSVC=<bool> -DVERSION=<version>
#         -DPLATFORM=<platform> -DSUFFIX=<.tar.gz|.zip> -DREADME=<README.md>
#         -DREPRODUCIBLE=<bool> [-DHEADER_TIME=ON] [-DEPOCH=<seconds>]
#         [-DCPACK_ARGUMENTS=<list>] [-DREFUSED=<text>]
#         [-DEXPECTED=<golden file> [-DEMULATOR=<launcher;args>]] -P check_package.cmake
#
# - cpack succeeds and makes the archive meow_package_name() names for this
#   build, with a .sha256 file beside it that is exactly the line sha256sum
#   writes for it (VerifyChecksum.cmake);
# - the unpacked archive keeps the rules of cmake/PackageRules.cmake under
#   the archive's own name: exactly the program and the README as regular
#   files, the README as it is in the source tree, a program without a symbol
#   table, of the platform's format and machine, and for the shipping build
#   linked statically;
# - where REPRODUCIBLE is true, every entry carries the time cpack settled
#   (EPOCH, given to cpack as SOURCE_DATE_EPOCH, where it is set), and so
#   does the PE header where HEADER_TIME is on;
# - with EXPECTED, the unpacked program passes check_report.cmake.
#
# CPACK_ARGUMENTS go to cpack as they are. With REFUSED, cpack must fail with
# an error that says that text, and leave neither the archive nor a checksum.
#
# cpack is told the build is made with Ninja, which has no preinstall step:
# with Makefiles, that step would build the program, and a check only looks.
cmake_minimum_required(VERSION 3.25)

foreach(var CPACK_CONFIG CONFIG STATIC VERSION PLATFORM SUFFIX README REPRODUCIBLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_package.cmake: ${var} is not set")
  endif()
endforeach()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${source_dir}/cmake/PackageRules.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VerifyChecksum.cmake)

set(made ${CMAKE_CURRENT_BINARY_DIR}/made)
set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)
file(REMOVE_RECURSE "${made}" "${unpacked}")

set(command ${CMAKE_CPACK_COMMAND} --config "${CPACK_CONFIG}" -B "${made}"
    -D CPACK_CMAKE_GENERATOR=Ninja ${CPACK_ARGUMENTS})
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

if(DEFINED REFUSED)
  if(status STREQUAL "0")
    message(FATAL_ERROR "cpack succeeded; it should have failed with '${REFUSED}':\n${output}")
  endif()
  # CMake wraps the lines of its messages.
  string(REGEX REPLACE "[ \n]+" " " said "${output}")
  string(FIND "${said}" "${REFUSED}" found)
  if(NOT output MATCHES "CMake Error" OR found EQUAL -1)
    message(FATAL_ERROR "cpack failed, but with no error that says '${REFUSED}':\n${output}")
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

# Every entry that the archive lists is under its own name.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf "${archive}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${archive} cannot be listed (${status})")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^${name}/")
    string(APPEND faults "${entry} is not under ${name}/\n")
  endif()
endforeach()

file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${unpacked}")
meow_package_layout("${PLATFORM}" "${MSVC}" layout)
meow_check_package_tree("${unpacked}/${name}" layout "${README}" "${name_SHIPPING}" fault)
string(APPEND faults "${fault}")
set(program ${unpacked}/${name}/${layout_PROGRAM})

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
  if(HEADER_TIME AND EXISTS "${program}")
    meow_read_program("${program}" image)
    if(NOT image_TIME STREQUAL time)
      string(APPEND faults "${layout_PROGRAM}'s PE header is dated ${image_TIME}, not ${time}\n")
    endif()
  endif()
endif()

if(faults)
  message(FATAL_ERROR "${name}${SUFFIX}:\n${faults}")
endif()

if(DEFINED EXPECTED)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DEXPECTED=${EXPECTED}
                          "-DEMULATOR=${EMULATOR}" -P ${CMAKE_CURRENT_LIST_DIR}/check_report.cmake
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "the unpacked ${layout_PROGRAM} failed its report check")
  endif()
endif()
