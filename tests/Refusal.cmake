# Checks that a run of cmake or cpack was refused, and refused for the reason
# a test expects:
#
#   meow_check_refusal(<status> <output> <text> <out>)
#
# <status> and <output> are the run's exit status and what it printed. The
# run must have failed, with a "CMake Error" message that says <text>: the
# message is its "CMake Error" line and the indented or empty lines after
# it; as CMake wraps and indents its lines, any run of spaces and line
# breaks in either counts as one space. A warning, or another message, that says the
# text does not count. Sets <out> to what is wrong, or to "".
include_guard(GLOBAL)

function(meow_check_refusal status output text out)
  string(REPLACE "\r" "" rest "${output}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  set(found FALSE)
  while(NOT found)
    string(FIND "${rest}" "CMake Error" at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(REGEX MATCH "^CMake Error[^\n]*(\n( [^\n]*)?)*" error "${rest}")
    string(SUBSTRING "${rest}" 11 -1 rest)
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    string(FIND "${error}" "${text}" in_error)
    if(NOT in_error EQUAL -1)
      set(found TRUE)
    endif()
  endwhile()
  if(status STREQUAL "0")
    set(fault "it succeeded; it should have failed with '${text}':\n${output}")
  elseif(NOT found)
    set(fault "it failed (${status}), but with no CMake Error that says '${text}':\n${output}")
  else()
    set(fault "")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()
