# Checks an archive as a user downloads it, with CMake alone, on any host:
# its .sha256 file (VerifyChecksum.cmake), then the report of the program it
# holds (check_report.cmake), unpacked into ./unpacked and started directly.
#
#   cmake -DARCHIVE=<archive> -DEXPECTED=<golden file> -P check_archive.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(ARCHIVE EXPECTED)
include(${CMAKE_CURRENT_LIST_DIR}/VerifyChecksum.cmake)

meow_verify_checksum("${ARCHIVE}" fault)
if(fault)
  message(FATAL_ERROR "${fault}")
endif()
get_filename_component(name "${ARCHIVE}" NAME)
string(REGEX REPLACE "\\.(zip|tar\\.gz)$" "" name "${name}")
file(REMOVE_RECURSE unpacked)
file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION unpacked)
# The directory's path is taken literally: a [, ], * or ? in it is no pattern.
string(REGEX REPLACE "([[*?])" "[\\1]" top "${CMAKE_CURRENT_BINARY_DIR}/unpacked/${name}")
file(GLOB program "${top}/bin/meow" "${top}/bin/meow.exe")
if(NOT program)
  message(FATAL_ERROR "${ARCHIVE} holds no ${name}/bin/meow")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} -DEXPECTED=${EXPECTED}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_report.cmake
                RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the unpacked ${name}/bin/meow failed its report check")
endif()
message(STATUS "${name}: checksum and report OK")
