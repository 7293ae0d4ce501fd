# Checks what `cmake --workflow --preset run` printed: the build tool's line
# "meow's report follows:", then meow's report byte for byte as the golden
# file holds it, then the line break that the run target writes after it,
# before the build tool's next line.
#
#   cmake -DOUTPUT=<the workflow's standard output, as a file>
#         -DEXPECTED=<golden file> [-DINDENT=<spaces>] -P check_run_output.cmake
#
# INDENT is what the build tool puts before each line of a command's output:
# MSBuild indents it by two spaces; Make and Ninja pass it on as it is. The
# line break after the report is CR LF where the golden report's are.
cmake_minimum_required(VERSION 3.25)
foreach(var OUTPUT EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_run_output.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

# Bytes as hex digits throughout: read as text, CMake drops the CR of a CR LF.
file(READ "${OUTPUT}" output HEX)
file(READ "${EXPECTED}" golden HEX)
string(HEX "meow's report follows:" marker)
string(HEX "${INDENT}" indent)

string(FIND "${output}" "${marker}" at)
math(EXPR odd "${at} % 2")
if(at EQUAL -1 OR odd)
  message(FATAL_ERROR "${OUTPUT} has no line \"meow's report follows:\": the run target printed "
                      "no report")
endif()
string(LENGTH "${marker}" length)
math(EXPR after "${at} + ${length}")
string(SUBSTRING "${output}" ${after} -1 rest)
if(rest MATCHES "^(0d)?0a(.*)$")
  set(rest "${CMAKE_MATCH_2}")
else()
  message(FATAL_ERROR "${OUTPUT}: \"meow's report follows:\" does not end its line")
endif()

# The report, each of its lines after the build tool's indent, then the run
# target's line break.
if(golden MATCHES "0d0a")
  set(newline 0d0a)
else()
  set(newline 0a)
endif()
string(REGEX MATCHALL "([0-9a-f][0-9a-f])" bytes "${golden}")
set(expected "${indent}")
set(previous "")
foreach(byte IN LISTS bytes)
  if(previous STREQUAL "0a")
    string(APPEND expected "${indent}")
  endif()
  string(APPEND expected "${byte}")
  set(previous "${byte}")
endforeach()
string(APPEND expected "${newline}")

string(LENGTH "${expected}" expected_length)
string(SUBSTRING "${rest}" 0 ${expected_length} actual)
meow_first_difference("${expected}" "${actual}" where)
if(where)
  message(FATAL_ERROR "What the run workflow printed after \"meow's report follows:\" is not the "
                      "report in ${EXPECTED} followed by a line break: ${where}\n"
                      "  kept in ${OUTPUT}")
endif()
message(STATUS "The run workflow printed the report in ${EXPECTED}, byte for byte")
