# The shipped meow.exe's own suite, run by the CMake that runs this script,
# on Windows or under Wine: the .zip as a user downloads it
# (tests/check_archive.cmake: its checksum, then the report of the meow.exe
# it holds), then, under ctest, on that unpacked meow.exe, the report and the
# four write-failure cases, started by stream_case built for Windows, and
# the run's record held to tests/skips.txt. The golden report is Windows'.
#
#   cmake -DARCHIVE=<meow-...-windows-x86_64.zip> -DSTREAM_CASE=<meow_stream_case.exe>
#         -DTREE=shipped-exe|mingw-wine -P .ci/shipped-exe.cmake
#
# On Windows the tree is shipped-exe, which may skip nothing; under Wine it
# is mingw-wine, where env-empty is registered as skipped, since Wine gives
# every process an environment. It works in the current directory
# (./unpacked, ./suite), where a failure's files stay.
cmake_minimum_required(VERSION 3.25)
get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${top}/tests/Require.cmake)
meow_require(ARCHIVE STREAM_CASE TREE)
set(golden "${top}/tests/report-windows.txt")
foreach(file ARCHIVE STREAM_CASE)
  get_filename_component(${file} "${${file}}" ABSOLUTE)
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DARCHIVE=${ARCHIVE} -DEXPECTED=${golden}
                        -P ${top}/tests/check_archive.cmake COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name "${ARCHIVE}" NAME_WLE)
set(exe "${CMAKE_CURRENT_BINARY_DIR}/unpacked/${name}/bin/meow.exe")

# Each test in a directory of its own, every word in brackets.
set(suite "${CMAKE_CURRENT_BINARY_DIR}/suite")
file(REMOVE_RECURSE "${suite}")
set(tests "")
foreach(test report conditions/env-empty conditions/stdin-closed conditions/stdout-full
             conditions/stdout-closed)
  string(REGEX REPLACE "^conditions/" "" case "${test}")
  if(test STREQUAL "report")
    set(command "${CMAKE_COMMAND}" "-DPROGRAM=${exe}" "-DEXPECTED=${golden}"
        -P "${top}/tests/check_report.cmake")
  elseif(case STREQUAL "env-empty" AND TREE STREQUAL "mingw-wine")
    set(command "${CMAKE_COMMAND}" -E echo "skipped: Wine gives every process an environment")
  else()
    set(command "${CMAKE_COMMAND}" -DCASE=${case} "-DSTREAM_CASE=${STREAM_CASE}" "-DPROGRAM=${exe}"
        "-DGOLDEN=${golden}" "-DREADME=${top}/README.md" -P "${top}/tests/check_stream_case.cmake")
  endif()
  list(JOIN command "]==] [==[" command)
  file(MAKE_DIRECTORY "${suite}/${test}")
  string(APPEND tests "add_test([==[${test}]==] [==[${command}]==])\n"
                      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY "
                      "[==[${suite}/${test}]==] SKIP_REGULAR_EXPRESSION \"^skipped: \")\n")
endforeach()
file(WRITE "${suite}/CTestTestfile.cmake" "${tests}")
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${suite} --output-on-failure
                        --output-junit junit.xml COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -DRECORD=${suite}/junit.xml -DTREE=${TREE}
                        -P ${top}/tests/check_skips.cmake COMMAND_ERROR_IS_FATAL ANY)
