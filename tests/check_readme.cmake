# Holds the README's sample report to the golden report, byte for byte: the
# fenced block under "## What it prints" is the report, each line of the
# block ended by a line feed but the last, which ends with its final space.
#
#   cmake -DREADME=<README.md> -DEXPECTED=<golden file> -P check_readme.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var README EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_readme.cmake: ${var} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

# Read whole: file(STRINGS) would drop a trailing space or a CR.
file(READ "${README}" readme)
string(FIND "${readme}" "\n## What it prints\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README} has no \"## What it prints\" section")
endif()
string(SUBSTRING "${readme}" ${at} -1 section)
if(NOT section MATCHES "\n```text\n([^`]*)\n```\n")
  message(FATAL_ERROR "${README}: \"## What it prints\" has no ```text block")
endif()
set(sample "${CMAKE_MATCH_1}")

string(HEX "${sample}" actual)
file(READ "${EXPECTED}" expected HEX)
meow_first_difference("${expected}" "${actual}" where)
if(where)
  message(FATAL_ERROR "The README's sample report is not ${EXPECTED}: ${where}")
endif()
