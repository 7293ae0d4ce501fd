# Runs meow once through stream_case (stream_case.cpp), under one condition,
# and checks the whole run against what the README promises:
#
#   cmake -DCASE=<case> -DSTREAM_CASE=<stream_case> [-DEMULATOR=<launcher;args>]
#         [-DINNER=<launcher;args>] -DPROGRAM=<meow> -DGOLDEN=<golden file>
#         -DNEWLINE=lf|crlf -DREADME=<README.md> -P check_stream_case.cmake
#
# EMULATOR runs stream_case (Wine, qemu-user), and INNER runs meow from it
# (qemu-user; nothing for Wine, where a Windows program starts a Windows
# program itself). NEWLINE is how the platform ends a line meow writes.
#
#   env-empty, stdin-closed    the README's status for a whole report, the
#                              golden report on standard output, nothing on
#                              standard error
#   stdout-closed, stdout-full the README's status for a report that could
#                              not be written, and on standard error exactly
#                              one line that starts with the README's words
#                              (the system's reason may follow them)
#
# The README's "Exit status" list is the expectation: its item that says
# nothing goes to standard error gives the status of a whole report, and its
# item for standard output that could not be written gives the other status
# and, in backquotes, the words that start the error line.
cmake_minimum_required(VERSION 3.25)
foreach(var CASE STREAM_CASE PROGRAM GOLDEN NEWLINE README)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_stream_case.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

# ---- What the README promises ----

file(READ "${README}" readme)
if(NOT readme MATCHES "\n### Exit status\n(.*)")
  message(FATAL_ERROR "${README} has no \"### Exit status\" section")
endif()
set(section "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n#.*" "" section "${section}")
# One item a line: a line that does not start one goes on the item above.
string(REGEX REPLACE "\n +" " " section "${section}")
string(REPLACE "\n" ";" items "${section}")
unset(success)
unset(failure)
foreach(item IN LISTS items)
  if(item MATCHES "^- ([0-9]+): (.*)$")
    set(status "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(text MATCHES "Nothing goes to standard error")
      set(success ${status})
    elseif(text MATCHES "standard output could not be written" AND text MATCHES "`(meow: [^`]+)`")
      set(failure ${status})
      set(error_words "${CMAKE_MATCH_1}")
      if(text MATCHES "goes on with `([^`]+)` and the system's")
        set(separator "${CMAKE_MATCH_1}")
      endif()
    endif()
  endif()
endforeach()
if(NOT DEFINED success OR NOT DEFINED failure OR NOT DEFINED separator)
  message(FATAL_ERROR "${README}: its \"Exit status\" list no longer gives a status for a whole "
                      "report (the item that says \"Nothing goes to standard error\") and one for "
                      "standard output that could not be written, with the error line's words "
                      "in backquotes and what \"goes on with\" them before the system's reason")
endif()

if(NEWLINE STREQUAL "crlf")
  set(eol "\r\n")
else()
  set(eol "\n")
endif()
if(CASE MATCHES "^(env-empty|stdin-closed)$")
  set(want_status ${success})
  set(want_report TRUE)
elseif(CASE MATCHES "^(stdout-closed|stdout-full)$")
  set(want_status ${failure})
  set(want_report FALSE)
else()
  message(FATAL_ERROR "check_stream_case.cmake: no case named '${CASE}'")
endif()

# ---- The condition itself ----

# stream_case, started in meow's place, says what it was given: the case's
# condition, and only that. A program that a signal ends is not reported as
# a success. stream_case's own streams are files: a pipe would keep CMake
# waiting for as long as a wineserver that a run started holds it.
set(given_env-empty 14)
set(given_stdin-closed 13)
set(given_stdout-closed 3)
set(given_stdout-full 7)
execute_process(COMMAND ${EMULATOR} ${STREAM_CASE} ${CASE} ${INNER} ${STREAM_CASE} probe
                RESULT_VARIABLE given OUTPUT_FILE launcher.out ERROR_FILE launcher.err)
if(NOT given STREQUAL given_${CASE})
  message(FATAL_ERROR "${CASE} was not set up: the program that stream_case started was given "
                      "${given}, not ${given_${CASE}} (the sum of 1 for an environment with "
                      "variables, 2 for standard input, 4 for standard output, 8 for one that "
                      "takes a byte)")
endif()
execute_process(COMMAND ${EMULATOR} ${STREAM_CASE} ${CASE} ${INNER} ${STREAM_CASE} die
                RESULT_VARIABLE died OUTPUT_FILE launcher.out ERROR_FILE launcher.err)
if(died MATCHES "^(0|125)$")
  message(FATAL_ERROR "stream_case reported a program that a signal ended as status ${died}")
endif()

# ---- The run ----

file(REMOVE stdout stderr)
execute_process(COMMAND ${EMULATOR} ${STREAM_CASE} ${CASE} ${INNER} ${PROGRAM}
                RESULT_VARIABLE status OUTPUT_FILE launcher.out ERROR_FILE launcher.err)
if(status STREQUAL "125")
  file(READ launcher.err launcher_error)
  message(FATAL_ERROR "stream_case could not set up ${CASE}: ${launcher_error}")
endif()

set(faults "")
if(NOT status STREQUAL want_status)
  string(APPEND faults "exit status: expected ${want_status}, got ${status}\n")
endif()
# Read as bytes: read as text, CMake drops the CR of a CR LF.
file(READ stderr stderr_hex HEX)
file(READ stderr shown_stderr)
if(want_report)
  if(NOT stderr_hex STREQUAL "")
    string(APPEND faults "standard error should be empty, got: ${shown_stderr}\n")
  endif()
else()
  # The error's words first, then nothing or the separator and the system's
  # reason, the platform's line ending last, and no other line ending between.
  string(HEX "${error_words}" words_hex)
  string(HEX "${eol}" eol_hex)
  string(LENGTH "${words_hex}" words_length)
  string(LENGTH "${eol_hex}" eol_length)
  string(LENGTH "${stderr_hex}" length)
  math(EXPR shortest "${words_length} + ${eol_length}")
  set(one_line FALSE)
  if(length GREATER_EQUAL shortest)
    string(SUBSTRING "${stderr_hex}" 0 ${words_length} start)
    math(EXPR body_length "${length} - ${eol_length}")
    string(SUBSTRING "${stderr_hex}" ${body_length} -1 end)
    string(SUBSTRING "${stderr_hex}" 0 ${body_length} body)
    string(REGEX MATCHALL ".." body_bytes "${body}")
    string(SUBSTRING "${body}" ${words_length} -1 reason)
    string(HEX "${separator}" separator_hex)
    if(start STREQUAL words_hex AND end STREQUAL eol_hex AND NOT "0a" IN_LIST body_bytes
       AND NOT "0d" IN_LIST body_bytes AND reason MATCHES "^(${separator_hex}(..)+)?$")
      set(one_line TRUE)
    endif()
  endif()
  if(NOT one_line)
    string(APPEND faults "standard error should be one line, '${error_words}', then nothing or "
                         "'${separator}' and the reason, ended by ${NEWLINE}; got: ${shown_stderr}\n")
  endif()
endif()
if(want_report)
  file(READ "${GOLDEN}" expected HEX)
  set(actual "")
  if(EXISTS stdout)
    file(READ stdout actual HEX)
  endif()
  meow_first_difference("${expected}" "${actual}" where)
  if(where)
    string(APPEND faults "standard output differs from ${GOLDEN}\n  ${where}\n"
                         "  kept in ${CMAKE_CURRENT_BINARY_DIR}/stdout\n")
  endif()
endif()
if(faults)
  message(FATAL_ERROR "${CASE}:\n${faults}")
endif()
