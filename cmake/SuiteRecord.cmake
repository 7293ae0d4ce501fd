# Reads ctest's own record of a suite run: the JUnit file that ctest writes,
# once every test has ended, where --output-junit or a test preset's
# output.outputJUnitFile names one.
#
#   meow_read_suite_record(<file> <prefix>)
#
# Sets <prefix>_PASSED and <prefix>_FAILED to the names of the tests that
# passed and failed, <prefix>_SKIPPED to those that did not run, however they
# were kept from it (a skip that the test reported, SKIP_RETURN_CODE,
# SKIP_REGULAR_EXPRESSION, DISABLED, a fixture that failed, a program that
# was not found), and <prefix>_WHY to why each of those did not run, what
# ctest says and the first line the test printed. Where the file is missing
# or is no such record, <prefix>_ERROR says so.
include_guard(GLOBAL)

function(meow_read_suite_record file prefix)
  foreach(list PASSED FAILED SKIPPED WHY ERROR)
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
  string(REPLACE ";" "," record "${record}")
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
      list(APPEND WHY "${why}")
    endif()
  endwhile()
  foreach(list PASSED FAILED SKIPPED WHY ERROR)
    set(${prefix}_${list} "${${list}}" PARENT_SCOPE)
  endforeach()
endfunction()
