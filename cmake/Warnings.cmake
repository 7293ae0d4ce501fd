# Warning levels for the project's own builds: presets pull this file in with
# CMAKE_PROJECT_INCLUDE and turn warnings into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR, so neither is forced on other consumers.
#
# MSVC is true for cl.exe and clang-cl alike, on every CMake version; the
# compiler's frontend variant is not a test for cl.exe, because CMake before
# 3.26 leaves it empty there.
if(MSVC)
  add_compile_options(/W4)
  # link.exe only warns of an option it ignores (LNK4044), /Brepro among
  # them: where compile warnings are errors, link warnings are too.
  if(CMAKE_COMPILE_WARNING_AS_ERROR)
    add_link_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
endif()
