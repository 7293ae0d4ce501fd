# Checks what `cmake --workflow --preset run` printed, as the build tool
# passed it on: a line "meow's report follows:", and a line that starts with
# meow's report, byte for byte as the golden file holds it, and ends with the
# line break that the run target writes after it.
#
#   cmake -DOUTPUT=<the workflow's standard output, as a file>
#         -DEXPECTED=<golden file> [-DINDENT=<spaces>] -P check_run_output.cmake
#
# INDENT is what the build tool puts before each line of a command's output
# (MSBuild: two spaces). Lines may end in LF or CR LF (`cmake -E echo`
# writes LF on Windows too; MSBuild ends every line with CR LF), and the
# build tool's line may follow the report (Ninja before 1.12 does not flush
# it when its output is not a terminal).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(OUTPUT EXPECTED)
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

# Bytes as hex pairs, each followed by a space, so that a search finds only
# whole bytes; a line feed before the output, so that every line follows one.
function(spaced_hex hex out)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()
file(READ "${OUTPUT}" output HEX)
file(READ "${EXPECTED}" golden HEX)
spaced_hex("0a${output}" text)
string(HEX "meow's report follows:" marker)
string(HEX "${INDENT}" indent)
spaced_hex("${marker}" marker)
spaced_hex("${indent}" indent)

string(FIND "${text}" "${marker}0a " lf)
string(FIND "${text}" "${marker}0d 0a " crlf)
if(lf EQUAL -1 AND crlf EQUAL -1)
  message(FATAL_ERROR "${OUTPUT} has no line \"meow's report follows:\": the run target printed "
                      "no report")
endif()

# The report, each of its lines after the build tool's indent, at the start
# of a line, then a line break.
spaced_hex("${golden}" report)
string(REPLACE "0a " "0a ${indent}" report "${indent}${report}")
string(FIND "${text}" "0a ${report}0a " lf)
string(FIND "${text}" "0a ${report}0d 0a " crlf)
if(NOT lf EQUAL -1 OR NOT crlf EQUAL -1)
  message(STATUS "The run workflow printed the report in ${EXPECTED}, byte for byte")
  return()
endif()

# Where the report should be: the line that starts as it does, else the line
# after the build tool's.
string(SUBSTRING "${report}" 0 45 start)
string(FIND "${text}" "0a ${start}" at)
if(at EQUAL -1)
  string(FIND "${text}" "${marker}" at)
  string(SUBSTRING "${text}" ${at} -1 rest)
  string(FIND "${rest}" "0a " after)
  math(EXPR at "${at} + ${after}")
endif()
math(EXPR at "${at} + 3")
string(SUBSTRING "${text}" ${at} -1 printed)
string(REPLACE " " "" printed "${printed}")
string(REPLACE " " "" report "${report}")
string(LENGTH "${report}" length)
string(SUBSTRING "${printed}" 0 ${length} actual)
meow_first_difference("${report}" "${actual}" where)
if(NOT where)
  set(where "the report is not followed by a line break")
endif()
message(FATAL_ERROR "What the run workflow printed is not the report in ${EXPECTED} on lines of "
                    "its own, followed by a line break: ${where}\n  kept in ${OUTPUT}")
