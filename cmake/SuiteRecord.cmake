# Reads ctest's own record of a suite run: the JUnit file that ctest writes,
# once every test has ended, where --output-junit or a test preset's
# output.outputJUnitFile names one (the test presets: junit.xml in the build
# tree). The suite's first test removes the record of the run before, so a
# run that a signal ends leaves none.
#
#   meow_read_suite_record(<file> <prefix>)
#
# Sets <prefix>_PASSED and <prefix>_FAILED to the names of the tests that
# passed and failed, <prefix>_SKIPPED to those that did not run, however they
# were kept from it (a skip that the test reported, SKIP_RETURN_CODE,
# SKIP_REGULAR_EXPRESSION, DISABLED, a fixture that failed, a program that
# was not found), <prefix>_WHY to why each of those did not run (what ctest
# says, and the first line the test printed), and <prefix>_SHA256 to the
# SHA-256 of meow that the report test names. Where the file is missing or
# is no such record, <prefix>_ERROR says so.
#
#   meow_undeclared_skips(<prefix> <tree> <out>)
#
# Sets <out> to a line for each test of the record <prefix> that did not
# run and that tests/skips.txt does not declare for <tree>, or to "".
#
#   meow_untested_fault(<build tree> <configuration> <tree> <program> <ctest> <out>)
#
# Sets <out> to why the build tree's record does not show that the suite
# passed on <program> as it is now, or to "": every test that <ctest> lists
# for the configuration ran, none failed, none skipped that tests/skips.txt does
# not declare for <tree>, and the report test ran a program of the same bytes.
include_guard(GLOBAL)

function(meow_read_suite_record file prefix)
  foreach(list PASSED FAILED SKIPPED WHY SHA256 ERROR)
    set(${list} "")
  endforeach()
  if(NOT EXISTS "${file}")
    set(ERROR "there is no record of a suite run at ${file}")
  else()
    file(READ "${file}" record)
    if(NOT record MATCHES "<testsuite ")
      set(ERROR "${file} is not ctest's JUnit record of a suite run")
    endif()
  endif()
  while(NOT ERROR)
    string(FIND "${record}" "<testcase " at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${record}" ${at} -1 record)
    string(FIND "${record}" "</testcase>" end)
    string(SUBSTRING "${record}" 0 ${end} test)
    string(SUBSTRING "${record}" ${end} -1 record)
    if(NOT test MATCHES "^<testcase name=\"([^\"]*)\"[^>]* status=\"([a-z]+)\"")
      set(ERROR "${file} holds a test that has no name or no status")
      break()
    endif()
    set(status "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_1}")
    string(REPLACE "&lt;" "<" name "${name}")
    string(REPLACE "&gt;" ">" name "${name}")
    string(REPLACE "&quot;" "\"" name "${name}")
    string(REPLACE "&apos;" "'" name "${name}")
    string(REPLACE "&amp;" "&" name "${name}")
    if(name STREQUAL "report" AND test MATCHES "meow's SHA-256: ([0-9a-f]+)")
      set(SHA256 "${CMAKE_MATCH_1}")
    endif()
    if(status STREQUAL "run")
      list(APPEND PASSED "${name}")
    elseif(status STREQUAL "fail")
      list(APPEND FAILED "${name}")
    else()
      list(APPEND SKIPPED "${name}")
      set(why "${status}")
      if(test MATCHES "<skipped message=\"([^\"]*)\"")
        set(why "${CMAKE_MATCH_1}")
      endif()
      if(test MATCHES "<system-out>([^<\r\n]+)")
        string(APPEND why ": ${CMAKE_MATCH_1}")
      endif()
      string(REPLACE ";" "," why "${why}")
      list(APPEND WHY "${why}")
    endif()
  endwhile()
  foreach(list PASSED FAILED SKIPPED WHY SHA256 ERROR)
    set(${prefix}_${list} "${${list}}" PARENT_SCOPE)
  endforeach()
endfunction()

function(meow_undeclared_skips prefix tree out)
  file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/skips.txt" lines REGEX "^[^# ]")
  set(declared "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) +([^ ]+)$")
      message(FATAL_ERROR "tests/skips.txt: this line is not 'tree test': ${line}")
    endif()
    if(CMAKE_MATCH_1 STREQUAL tree)
      list(APPEND declared "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(undeclared "")
  foreach(name why IN ZIP_LISTS ${prefix}_SKIPPED ${prefix}_WHY)
    if(NOT name IN_LIST declared)
      string(APPEND undeclared "  ${name}: ${why}\n")
    endif()
  endforeach()
  set(${out} "${undeclared}" PARENT_SCOPE)
endfunction()

function(meow_untested_fault build configuration tree program ctest out)
  meow_read_suite_record("${build}/junit.xml" run)
  set(${out} "${run_ERROR}" PARENT_SCOPE)
  if(run_ERROR)
    return()
  endif()
  execute_process(COMMAND "${ctest}" --test-dir "${build}" -C "${configuration}" --show-only=json-v1
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status STREQUAL "0")
    set(${out} "ctest cannot list the tests of ${build}: ${error}" PARENT_SCOPE)
    return()
  endif()
  string(JSON count LENGTH "${listing}" tests)
  if(count EQUAL 0)
    set(${out} "ctest finds no test in ${build}: configure it with BUILD_TESTING=ON" PARENT_SCOPE)
    return()
  endif()
  set(missing "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    if(NOT name IN_LIST run_PASSED AND NOT name IN_LIST run_FAILED AND NOT name IN_LIST run_SKIPPED)
      list(APPEND missing "${name}")
    endif()
  endforeach()
  meow_undeclared_skips(run "${tree}" undeclared)
  file(SHA256 "${program}" sha256)
  if(missing)
    list(JOIN missing ", " missing)
    set(fault "its last suite run did not run every test (${missing})")
  elseif(run_FAILED)
    list(JOIN run_FAILED ", " failed)
    set(fault "tests failed in its last suite run: ${failed}")
  elseif(undeclared)
    string(REPLACE "\n  " ", " undeclared "${undeclared}")
    string(STRIP "${undeclared}" undeclared)
    string(CONCAT fault "its last suite run skipped what tests/skips.txt does not declare "
                        "for '${tree}': ${undeclared}")
  elseif(NOT run_SHA256 STREQUAL sha256)
    set(fault "its last suite run tested another program than ${program} as it is now")
  else()
    set(fault "")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()
