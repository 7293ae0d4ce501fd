# Configures the project once, in a fresh build tree, and checks how the
# configure turns out:
#
#   cmake -DSOURCE_DIR=<project> -DGENERATOR=<generator> [-DARGUMENTS=<list>]
#         (-DWARNINGS=<options> [-DSTANDARD=<option>] | -DERROR=<line>)
#         -P check_configure.cmake
#
# ARGUMENTS are the configure's own, such as --preset release.
#
# WARNINGS  the configure succeeds, and the warning options (-W..., /W..., -w,
#           /w...) in the command that compiles main.cpp are exactly these, in
#           this order; an empty list means none at all.
# STANDARD  and the last language standard option in that command (-std=...,
#           /std:...), the one the compiler goes by, is this one.
# ERROR     the configure fails, and its standard error says this, however
#           CMake wraps the lines of its message.
#
# The build tree is ./tree, in the working directory, made anew each run. The
# configure is for the host, and runs without the environment variables of
# the caller's that CMake reads at a first configure (a toolchain file, a
# compiler, its flags), so that what it shows is what the project itself adds.

foreach(var SOURCE_DIR GENERATOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_configure.cmake: ${var} is not set")
  endif()
endforeach()
if((DEFINED WARNINGS AND DEFINED ERROR) OR (NOT DEFINED WARNINGS AND NOT DEFINED ERROR))
  message(FATAL_ERROR "check_configure.cmake: set one of WARNINGS and ERROR")
endif()

set(tree ${CMAKE_CURRENT_BINARY_DIR}/tree)
file(REMOVE_RECURSE ${tree})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE --unset=CXX --unset=CXXFLAGS
          --unset=LDFLAGS --unset=CMAKE_BUILD_TYPE --unset=CMAKE_CONFIGURATION_TYPES
          --unset=CMAKE_GENERATOR_PLATFORM --unset=CMAKE_GENERATOR_TOOLSET
          --unset=CMAKE_GENERATOR_INSTANCE --unset=CMAKE_CXX_COMPILER_LAUNCHER
          --unset=CMAKE_CXX_LINKER_LAUNCHER --unset=CMAKE_CROSSCOMPILING_EMULATOR
          --unset=CMAKE_INSTALL_PREFIX
          ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${tree} -G "${GENERATOR}"
          -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${ARGUMENTS}
  OUTPUT_FILE configure-stdout ERROR_FILE configure-stderr RESULT_VARIABLE status)
file(READ configure-stderr stderr)

if(DEFINED ERROR)
  if(status STREQUAL "0")
    message(FATAL_ERROR "the configure succeeded; expected it to fail with:\n${ERROR}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " said "${stderr}")
  string(FIND "${said}" "${ERROR}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the configure failed, but its standard error does not say\n"
                        "${ERROR}\nIt was:\n${stderr}")
  endif()
  return()
endif()

if(NOT status STREQUAL "0")
  message(FATAL_ERROR "the configure failed (${status}):\n${stderr}")
endif()
file(READ ${tree}/compile_commands.json database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
unset(command)
foreach(i RANGE 0 ${last})
  string(JSON file GET "${database}" ${i} file)
  if(file MATCHES "/main\\.cpp$")
    string(JSON command GET "${database}" ${i} command)
  endif()
endforeach()
if(NOT DEFINED command)
  message(FATAL_ERROR "${tree}/compile_commands.json has no command for main.cpp")
endif()

separate_arguments(words UNIX_COMMAND "${command}")
set(actual "")
set(standard "")
foreach(word IN LISTS words)
  if(word MATCHES "^-std=" OR word MATCHES "^[-/]std:")
    set(standard "${word}")
  elseif(word MATCHES "^-[Ww]" OR word MATCHES "^/[Ww][^/]*$")
    list(APPEND actual "${word}")
  endif()
endforeach()
if(DEFINED STANDARD AND NOT standard STREQUAL STANDARD)
  message(FATAL_ERROR "main.cpp is compiled with ${standard}, not ${STANDARD}:\n${command}")
endif()
if(NOT actual STREQUAL WARNINGS)
  message(FATAL_ERROR "warning options for main.cpp:\n"
                      "  expected: ${WARNINGS}\n"
                      "  actual:   ${actual}\n"
                      "in: ${command}")
endif()
