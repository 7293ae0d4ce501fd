# Fails where a build tree skips a test that tests/skips.txt does not declare
# for it:
#
#   cmake -DBUILD=<build tree> -DTREE=<name in skips.txt> [-DCONFIG=<configuration>]
#         -P check_skips.cmake
#
# A skipped test is one that the suite registered to be skipped (it only
# prints "skipped: <reason>", which its SKIP_REGULAR_EXPRESSION matches), as
# ctest lists the tests of the tree.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD TREE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_skips.cmake: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/skips.txt" lines REGEX "^[^# ]")
set(declared "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+) +([^ ]+) +[^ ]")
    message(FATAL_ERROR "skips.txt: this line is not 'tree test why': ${line}")
  endif()
  if(CMAKE_MATCH_1 STREQUAL TREE)
    list(APPEND declared "${CMAKE_MATCH_2}")
  endif()
endforeach()

set(configuration "")
if(DEFINED CONFIG)
  set(configuration -C "${CONFIG}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir "${BUILD}" ${configuration}
                        --show-only=json-v1
                OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "ctest cannot list the tests of ${BUILD}: ${error}")
endif()
string(JSON count LENGTH "${listing}" tests)
set(undeclared "")
set(skipped "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    string(JSON words ERROR_VARIABLE no_command LENGTH "${listing}" tests ${i} command)
    if(no_command OR words EQUAL 0)
      continue()
    endif()
    math(EXPR last_word "${words} - 1")
    string(JSON said GET "${listing}" tests ${i} command ${last_word})
    if(said MATCHES "^skipped: ")
      list(APPEND skipped "${name}")
      if(NOT name IN_LIST declared)
        string(APPEND undeclared "  ${name}: ${said}\n")
      endif()
    endif()
  endforeach()
endif()
if(undeclared)
  message(FATAL_ERROR "${BUILD} skips tests that tests/skips.txt does not declare for the tree "
                      "'${TREE}':\n${undeclared}")
endif()
if(skipped)
  list(JOIN skipped ", " skipped)
  message(STATUS "${BUILD} skips only what tests/skips.txt declares for '${TREE}': ${skipped}")
else()
  message(STATUS "${BUILD} skips no test")
endif()
