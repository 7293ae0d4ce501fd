# Start-up is all of meow's run time, and loading a shared C++ runtime costs far
# more than the program itself: link the runtime in wherever the toolchain can.
include(CheckCXXSourceCompiles)

function(meow_link_statically target)
  if(MSVC)
    # The static C and C++ runtime; system DLLs stay dynamic.
    set_property(TARGET ${target} PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    return()
  endif()

  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  check_cxx_source_compiles("#include <iostream>\nint main() { std::cout << 1; }" MEOW_CAN_LINK_STATIC)
  if(MEOW_CAN_LINK_STATIC)
    target_link_options(${target} PRIVATE -static)
  else()
    message(STATUS "MEOW_STATIC: this toolchain cannot link statically; linking meow dynamically")
  endif()
endfunction()
