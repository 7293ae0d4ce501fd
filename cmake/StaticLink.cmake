# Start-up is all of meow's run time, and loading a shared C++ runtime costs far
# more than the program itself. A static link that was asked for is part of the
# program's contract: where it cannot be had, the configure stops and says why,
# rather than quietly shipping a dynamic program.

function(meow_link_statically target)
  if(MSVC)
    # The static C and C++ runtime; system DLLs stay dynamic.
    set_property(TARGET ${target} PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    return()
  endif()
  if(APPLE)
    message(STATUS "MEOW_STATIC: macOS has no static C++ runtime to link; linking meow dynamically")
    return()
  endif()

  message(CHECK_START "Linking a C++ program statically")
  try_compile(static_link_works
    SOURCE_FROM_CONTENT static.cpp "#include <iostream>\nint main() { std::cout << 1; }\n"
    LINK_OPTIONS -static
    NO_CACHE
    OUTPUT_VARIABLE output)
  if(NOT static_link_works)
    message(CHECK_FAIL "failed")
    # The toolchain's own first complaint names the reason.
    string(REGEX MATCH "[^\n]*(error|cannot find|undefined reference)[^\n]*" reason "${output}")
    string(STRIP "${reason}" reason)
    message(FATAL_ERROR
      "MEOW_STATIC is ON, but this toolchain cannot link a C++ program statically:\n"
      "  ${reason}\n"
      "Install its static C and C++ libraries, or configure with -DMEOW_STATIC=OFF "
      "for a dynamic link.")
  endif()
  message(CHECK_PASS "works")
  target_link_options(${target} PRIVATE -static)
endfunction()
