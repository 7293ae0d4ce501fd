# Fails where a suite run skipped a test that tests/skips.txt does not
# declare for its build tree:
#
#   cmake -DRECORD=<ctest's JUnit record of the run> -DTREE=<name in skips.txt>
#         -P check_skips.cmake
#
# The record is what ctest ran (cmake/SuiteRecord.cmake): a test counts as
# skipped however it did not run, and so does a test that ctest could not
# run at all.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(RECORD TREE)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/SuiteRecord.cmake)

meow_read_suite_record("${RECORD}" run)
if(run_ERROR)
  message(FATAL_ERROR "${run_ERROR}: run the suite first")
endif()
meow_undeclared_skips(run "${TREE}" undeclared)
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
