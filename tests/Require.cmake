# meow_require(<variable>...): stops the calling script, naming the first
# variable that its command line left unset.
macro(meow_require)
  foreach(meow_variable ${ARGN})
    if(NOT DEFINED ${meow_variable})
      get_filename_component(meow_script "${CMAKE_SCRIPT_MODE_FILE}" NAME)
      message(FATAL_ERROR "${meow_script}: ${meow_variable} is not set")
    endif()
  endforeach()
endmacro()
