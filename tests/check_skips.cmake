# Fails where a suite run skipped a test that tests/skips.txt does not
# declare for its build tree:
#
#   cmake -DRECORD=<ctest's JUnit record of the run> -DTREE=<name in skips.txt>
#         -P check_skips.cmake
#
# The record is what ctest ran (SuiteRecord.cmake): a test counts as skipped
# however it did not run, and so does a test that ctest could not run at all.
cmake_minimum_required(VERSION 3.25)
foreach(var RECORD TREE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_skips.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/SuiteRecord.cmake)

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/skips.txt" lines REGEX "^[^# ]")
set(declared "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) +([^ ]+)$")
    message(FATAL_ERROR "skips.txt: this line is not 'tree test': ${line}")
  endif()
  if(CMAKE_MATCH_1 STREQUAL TREE)
    list(APPEND declared "${CMAKE_MATCH_2}")
  endif()
endforeach()

meow_read_suite_record("${RECORD}" run)
if(run_ERROR)
  message(FATAL_ERROR "${run_ERROR}: run the suite first")
endif()
set(undeclared "")
foreach(name why IN ZIP_LISTS run_SKIPPED run_WHY)
  if(NOT name IN_LIST declared)
    string(APPEND undeclared "  ${name}: ${why}\n")
  endif()
endforeach()
if(undeclared)
  message(FATAL_ERROR "${RECORD}: the run skipped tests that tests/skips.txt does not declare for "
                      "the tree '${TREE}':\n${undeclared}")
endif()
if(run_SKIPPED)
  list(JOIN run_SKIPPED ", " skipped)
  message(STATUS "${RECORD}: the run skipped only what tests/skips.txt declares for '${TREE}': ${skipped}")
else()
  message(STATUS "${RECORD}: the run skipped no test")
endif()
