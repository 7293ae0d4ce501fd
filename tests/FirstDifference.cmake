# Says where two byte strings first differ, for a check that compares whole
# outputs:
#
#   meow_first_difference(<expected hex> <actual hex> <out>)
#
# <expected hex> and <actual hex> are the bytes as file(READ ... HEX) or
# string(HEX) gives them. Sets <out> to a line naming the offset of the first
# byte that differs and the expected and actual bytes there ("none" past an
# end), or to "" where they are the same.
include_guard(GLOBAL)

function(meow_first_difference expected actual out)
  if(expected STREQUAL actual)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${expected}" expected_length)
  string(LENGTH "${actual}" actual_length)
  math(EXPR expected_bytes "${expected_length} / 2")
  math(EXPR actual_bytes "${actual_length} / 2")
  # The strings differ, so some byte up to one past the shorter one's end
  # does.
  foreach(offset RANGE 0 ${expected_bytes})
    math(EXPR at "${offset} * 2")
    set(want none)
    set(got none)
    if(offset LESS expected_bytes)
      string(SUBSTRING "${expected}" ${at} 2 want)
    endif()
    if(offset LESS actual_bytes)
      string(SUBSTRING "${actual}" ${at} 2 got)
    endif()
    if(NOT want STREQUAL got)
      set(first ${offset})
      break()
    endif()
  endforeach()
  string(CONCAT line "first difference at byte ${first}: expected ${want}, got ${got} "
                "(${expected_bytes} bytes expected, ${actual_bytes} got)")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()
