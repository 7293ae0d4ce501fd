# Warning levels for the project's own builds: presets pull this file in with
# CMAKE_PROJECT_INCLUDE and turn warnings into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR, so neither is forced on other consumers.
if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
  add_compile_options(/W4)
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
endif()
