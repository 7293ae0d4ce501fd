# Holds meow_first_difference (FirstDifference.cmake) to a table of cases:
# each pair of outputs, and the words it must give for them, line and byte
# counted from 1 within the line.
#
#   cmake -P check_first_difference.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

set(report "sizeof(Meow): 14\nvector size: 14\n00 00 00 00 00 00 97 6d 6d 65 6f 77 00 00 ")
string(REPLACE "6f 77" "6f 57" capital "${report}")
string(REPLACE "sizeof" "Sizeof" first_byte "${report}")
string(REPLACE "\n" "\r\n" crlf "${report}")
string(REGEX REPLACE " $" "" trimmed "${report}")
set(line3 "00 00 00 00 00 00 97 6d 6d 65 6f 77 00 00 ")
# case | expected | actual | words
set(cases
  same "${report}" "${report}" ""
  capital "${report}" "${capital}" "line 3, byte 34: expected \"${line3}\", got \"00 00 00 00 00 00 97 6d 6d 65 6f 57 00 00 \""
  first-byte "${report}" "${first_byte}" "line 1, byte 1: expected \"sizeof(Meow): 14<0a>\", got \"Sizeof(Meow): 14<0a>\""
  crlf "${report}" "${crlf}" "line 1, byte 17: expected \"sizeof(Meow): 14<0a>\", got \"sizeof(Meow): 14<0d><0a>\""
  trimmed "${report}" "${trimmed}" "line 3, byte 42: expected \"${line3}\", got \"00 00 00 00 00 00 97 6d 6d 65 6f 77 00 00\""
  line-feed-added "${report}" "${report}\n" "line 3, byte 43: expected \"${line3}\", got \"${line3}<0a>\""
  empty "${report}" "" "line 1, byte 1: expected \"sizeof(Meow): 14<0a>\", got nothing")
set(faults "")
while(cases)
  list(POP_FRONT cases name expected actual words)
  string(HEX "${expected}" expected)
  string(HEX "${actual}" actual)
  meow_first_difference("${expected}" "${actual}" where)
  if(NOT where STREQUAL words)
    string(APPEND faults "${name}:\n  expected: ${words}\n  got:      ${where}\n")
  endif()
endwhile()
if(faults)
  message(FATAL_ERROR "meow_first_difference names differences wrongly:\n${faults}")
endif()
