# Runs meow once through stream_case (stream_case.cpp), under one condition,
# and checks the whole run against what the README promises:
#
#   cmake -DCASE=<case> -DSTREAM_CASE=<stream_case> [-DEMULATOR=<launcher;args>]
#         [-DINNER=<launcher;args>] -DPROGRAM=<meow> -DGOLDEN=<golden file>
#         -DREADME=<README.md> -P check_stream_case.cmake
#
# EMULATOR runs stream_case (Wine, qemu-user), INNER runs meow from it
# (qemu-user). The golden report's line ending is the platform's. The
# expectation is the README's "Exit status" (tests/Readme.cmake): for
# env-empty and stdin-closed, the status of a whole report, the golden
# report, and nothing on standard error; for stdout-closed and stdout-full,
# the other status and the README's one error line.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(CASE STREAM_CASE PROGRAM GOLDEN README)
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

# ---- What the README promises ----

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/Readme.cmake)
meow_readme_exit_status("${README}" promise)

file(READ "${GOLDEN}" golden_hex HEX)
set(eol "\n")
if(golden_hex MATCHES "0d0a")
  set(eol "\r\n")
endif()
if(CASE MATCHES "^(env-empty|stdin-closed)$")
  set(want_status ${promise_SUCCESS})
  set(want_report TRUE)
elseif(CASE MATCHES "^(stdout-closed|stdout-full)$")
  set(want_status ${promise_FAILURE})
  set(want_report FALSE)
else()
  message(FATAL_ERROR "check_stream_case.cmake: no case named '${CASE}'")
endif()

# ---- The condition itself ----

# stream_case, started in meow's place, says what it was given: the case's
# condition alone; and a program a signal ends is no success. Its streams are
# files: a pipe would keep CMake waiting for as long as a wineserver holds it.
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
  # reason, the platform's line ending last, and no other line ending between:
  # matched as hex bytes, each followed by a space.
  foreach(part promise_WORDS promise_SEPARATOR eol stderr)
    if(part STREQUAL "stderr")
      set(hex "${stderr_hex}")
    else()
      string(HEX "${${part}}" hex)
    endif()
    string(REGEX REPLACE "(..)" "\\1 " ${part}_spaced "${hex}")
  endforeach()
  set(byte "([1-9a-f][0-9a-f]|0[0-9bcef]) ")
  set(one_line FALSE)
  if(stderr_spaced MATCHES "^${promise_WORDS_spaced}(${promise_SEPARATOR_spaced}(${byte})+)?${eol_spaced}$")
    set(one_line TRUE)
  endif()
  if(NOT one_line)
    string(APPEND faults "standard error should be one line, '${promise_WORDS}', then nothing or "
                         "'${promise_SEPARATOR}' and the reason, ended as the report's lines are; got: "
                         "${shown_stderr}\n")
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
