# Checks that a run of cmake or cpack was refused, and refused for the reason
# a test expects:
#
#   meow_check_refusal(<status> <output> <text> <out>)
#
# <status> and <output> are the run's exit status and what it printed. The
# run must have failed, with a "CMake Error" that says <text>: CMake wraps the
# lines of a message and indents them, so any run of spaces and line breaks in
# either counts as one space. Sets <out> to what is wrong, or to "".
include_guard(GLOBAL)

function(meow_check_refusal status output text out)
  string(REGEX REPLACE "[ \n]+" " " said "${output}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(FIND "${said}" "${text}" found)
  if(status STREQUAL "0")
    set(fault "it succeeded; it should have failed with '${text}':\n${output}")
  elseif(NOT output MATCHES "CMake Error" OR found EQUAL -1)
    set(fault "it failed (${status}), but with no CMake Error that says '${text}':\n${output}")
  else()
    set(fault "")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()
