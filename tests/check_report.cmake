# Runs meow once and checks the whole run: standard output byte for byte
# against a golden file, an empty standard error and exit status 0.
#
#   cmake -DPROGRAM=<meow> -DEXPECTED=<golden file> [-DEMULATOR=<launcher;args>]
#         -P check_report.cmake -- [arguments for meow...]
#
# Everything after "--" reaches meow unchanged, empty arguments included. The
# streams are kept as files: captured, CMake would drop the CR of a CR LF.

include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(PROGRAM EXPECTED)
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

# Bracket arguments keep every word intact, spaces, semicolons and empty
# strings alike, so the command is spelled out and evaluated.
set(command "")
foreach(word IN LISTS EMULATOR ITEMS "${PROGRAM}")
  string(APPEND command " [==[${word}]==]")
endforeach()
set(forwarding FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 0 ${last})
  if(forwarding)
    string(APPEND command " [==[${CMAKE_ARGV${i}}]==]")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(forwarding TRUE)
  endif()
endforeach()

cmake_language(EVAL CODE "
  execute_process(COMMAND ${command}
                  OUTPUT_FILE stdout ERROR_FILE stderr RESULT_VARIABLE status)")

file(READ "${EXPECTED}" expected HEX)
file(READ stdout actual HEX)
file(READ stderr stderr)

set(faults "")
if(NOT status STREQUAL "0")
  string(APPEND faults "exit status: expected 0, got ${status}\n")
endif()
if(NOT stderr STREQUAL "")
  string(APPEND faults "standard error should be empty, got:\n${stderr}\n")
endif()
# The report's fault comes last, so that a failure ends with where it is.
meow_first_difference("${expected}" "${actual}" where)
if(where)
  string(APPEND faults "standard output differs from ${EXPECTED}\n"
                       "  ${where}\n"
                       "  kept in ${CMAKE_CURRENT_BINARY_DIR}/stdout\n")
endif()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
