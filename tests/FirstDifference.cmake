# Says where two outputs first differ, in their own terms, for a check that
# compares whole outputs:
#
#   meow_first_difference(<expected hex> <actual hex> <out>)
#
# <expected hex> and <actual hex> are the bytes as file(READ ... HEX) or
# string(HEX) gives them. Sets <out> to "" where they are the same, else to
# the line that differs, as expected and as printed, and its first byte that
# differs, both counted from 1 as a reader counts them: line 3, byte 34:
# expected "00 ... 6f 77 00 00 ", got "00 ... 6f 57 00 00 ". A byte that is
# not printable shows as <0d>.
include_guard(GLOBAL)

function(meow_first_difference expected actual out)
  set(${out} "" PARENT_SCOPE)
  if(expected STREQUAL actual)
    return()
  endif()
  # Lines of bytes, each byte followed by a space, each line by its line feed.
  foreach(side expected actual)
    string(REGEX REPLACE "(..)" "\\1 " spaced "${${side}}")
    string(REPLACE "0a " "0a ;" ${side}_lines "${spaced}")
  endforeach()
  set(line 0)
  foreach(want got IN ZIP_LISTS expected_lines actual_lines)
    math(EXPR line "${line} + 1")
    if(NOT want STREQUAL got)
      # The first byte of that line that differs, and the line as each side has it.
      string(REGEX MATCHALL ".. " want_bytes "${want}")
      string(REGEX MATCHALL ".. " got_bytes "${got}")
      break()
    endif()
  endforeach()
  set(first 1)
  foreach(a b IN ZIP_LISTS want_bytes got_bytes)
    if(NOT a STREQUAL b)
      break()
    endif()
    math(EXPR first "${first} + 1")
  endforeach()
  foreach(side want got)
    set(shown "")
    foreach(byte IN LISTS ${side}_bytes)
      string(STRIP "${byte}" byte)
      math(EXPR code "0x${byte}")
      if(code GREATER_EQUAL 32 AND code LESS 127)
        string(ASCII ${code} char)
        string(APPEND shown "${char}")
      else()
        string(APPEND shown "<${byte}>")
      endif()
    endforeach()
    set(${side}_line "\"${shown}\"")
    if(shown STREQUAL "")
      set(${side}_line "nothing")
    endif()
  endforeach()
  set(${out} "line ${line}, byte ${first}: expected ${want_line}, got ${got_line}" PARENT_SCOPE)
endfunction()
