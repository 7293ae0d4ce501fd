# MEOW_STATIC (HACKING.md says why meow ships linked statically): links the
# target statically, with MSVC against its static runtime; where that cannot
# be had, the configure stops and says why.
#
#   meow_link_statically(<target>)

function(meow_link_statically target)
  if(MSVC)
    # The static C and C++ runtime; system DLLs stay dynamic.
    set_property(TARGET ${target} PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
    return()
  endif()
  message(CHECK_START "Linking a C++ program statically")
  try_compile(static_link_works
    SOURCE_FROM_CONTENT static.cpp "#include <iostream>\nint main() { std::cout << 1; }\n"
    LINK_OPTIONS -static
    NO_CACHE
    OUTPUT_VARIABLE output
    COPY_FILE ${CMAKE_BINARY_DIR}/CMakeFiles/meow-static${CMAKE_EXECUTABLE_SUFFIX})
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
  _meow_find_static_strip(${CMAKE_BINARY_DIR}/CMakeFiles/meow-static${CMAKE_EXECUTABLE_SUFFIX})
endfunction()

# CMake's install goes on unstripped where CMAKE_STRIP fails, and llvm-strip
# 14, which CMake picks for Clang, cannot strip a static glibc program. So the
# static program above is stripped here: where that fails and GNU strip
# works, GNU strip takes its place in the cache; else the configure warns.
function(_meow_find_static_strip program)
  if(NOT CMAKE_STRIP)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_STRIP} ${program} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(status STREQUAL "0")
    return()
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    find_program(gnu_strip NAMES strip NO_CACHE)
    if(gnu_strip AND NOT gnu_strip STREQUAL CMAKE_STRIP)
      execute_process(COMMAND ${gnu_strip} --version OUTPUT_VARIABLE version ERROR_QUIET)
      execute_process(COMMAND ${gnu_strip} ${program} RESULT_VARIABLE status ERROR_QUIET)
      if(version MATCHES "^GNU strip" AND status STREQUAL "0")
        get_filename_component(name "${CMAKE_STRIP}" NAME)
        message(STATUS "Stripping with ${gnu_strip}, which strips a static program (${name} cannot)")
        set(CMAKE_STRIP ${gnu_strip} CACHE FILEPATH "Path to a program." FORCE)
        return()
      endif()
    endif()
  endif()
  string(STRIP "${error}" error)
  message(WARNING "${CMAKE_STRIP} cannot strip a static program (${error}), and no GNU strip that "
                  "can was found: cpack will refuse to package the unstripped program. Set "
                  "CMAKE_STRIP to a strip that works on it.")
endfunction()
