# Configures the project once, in a fresh build tree, and checks how the
# configure turns out:
#
#   cmake -DSOURCE_DIR=<project> -DGENERATOR=<generator> [-DARGUMENTS=<list>]
#         (-DWARNINGS=<options> [-DSTANDARD=<option>] [-DREPRODUCIBLE=<option>]
#          [-DLINK=<options>] [-DRUNTIME=<option>] [-DPACKAGE=<name>]
#          | -DERROR=<line>)
#         -P check_configure.cmake
#
# ARGUMENTS are the configure's own, such as --preset release. WARNINGS: the
# configure succeeds, and the warning options (-W..., /W..., -w, /w...) in the
# command that compiles main.cpp are exactly these, in order; STANDARD: and
# the last standard option there is this one; REPRODUCIBLE: and this option
# is there and in meow's link flags (CMake's file API); LINK: and these are in
# the link flags; RUNTIME: and MSVC's runtime option there is this one alone;
# PACKAGE: and CPackConfig.cmake names the package this. ERROR: the configure
# fails with a CMake Error that says this (Refusal.cmake).
#
# The tree is ./tree, made anew, configured for the host without the caller's
# environment variables that CMake reads at a first configure.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(SOURCE_DIR GENERATOR)
if((DEFINED WARNINGS AND DEFINED ERROR) OR (NOT DEFINED WARNINGS AND NOT DEFINED ERROR))
  message(FATAL_ERROR "check_configure.cmake: set one of WARNINGS and ERROR")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Refusal.cmake)

set(tree ${CMAKE_CURRENT_BINARY_DIR}/tree)
file(REMOVE_RECURSE ${tree})
# The file API's code model holds each target's link flags, on every generator.
file(MAKE_DIRECTORY ${tree}/.cmake/api/v1/query)
file(TOUCH ${tree}/.cmake/api/v1/query/codemodel-v2)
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
  meow_check_refusal("${status}" "${stderr}" "${ERROR}" fault)
  if(fault)
    message(FATAL_ERROR "the configure: ${fault}")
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
# A multi-configuration generator lists main.cpp once for each configuration:
# the Release one is looked at.
foreach(i RANGE 0 ${last})
  string(JSON file GET "${database}" ${i} file)
  if(file MATCHES "/main\\.cpp$")
    string(JSON this_command GET "${database}" ${i} command)
    if(NOT DEFINED command OR this_command MATCHES "CMAKE_INTDIR=[^ ]*Release[^ ]* ")
      set(command "${this_command}")
    endif()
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

if(DEFINED RUNTIME)
  set(runtimes "")
  foreach(word IN LISTS words)
    if(word MATCHES "^[-/]M[TD]d?$")
      list(APPEND runtimes "${word}")
    endif()
  endforeach()
  if(NOT runtimes STREQUAL RUNTIME)
    message(FATAL_ERROR "main.cpp is compiled with the runtime options '${runtimes}', not "
                        "${RUNTIME} alone:\n${command}")
  endif()
endif()

if(DEFINED PACKAGE)
  include(${tree}/CPackConfig.cmake)
  set(name meow-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
  if(NOT name STREQUAL PACKAGE)
    message(FATAL_ERROR "the tree's package is named ${name}, not ${PACKAGE}")
  endif()
endif()

set(link_options ${LINK})
if(DEFINED REPRODUCIBLE)
  if(NOT REPRODUCIBLE IN_LIST words)
    message(FATAL_ERROR "main.cpp is compiled without ${REPRODUCIBLE}:\n${command}")
  endif()
  list(APPEND link_options ${REPRODUCIBLE})
endif()
if(link_options)
  set(reply ${tree}/.cmake/api/v1/reply)
  string(REGEX REPLACE "([[*?])" "[\\1]" pattern "${reply}")
  file(GLOB index "${pattern}/index-*.json")
  file(READ "${index}" index)
  string(JSON codemodel GET "${index}" reply codemodel-v2 jsonFile)
  file(READ "${reply}/${codemodel}" codemodel)
  string(JSON configurations LENGTH "${codemodel}" configurations)
  math(EXPR last "${configurations} - 1")
  set(release 0)
  foreach(i RANGE 0 ${last})
    string(JSON name GET "${codemodel}" configurations ${i} name)
    if(name STREQUAL "Release")
      set(release ${i})
    endif()
  endforeach()
  string(JSON count LENGTH "${codemodel}" configurations ${release} targets)
  math(EXPR last "${count} - 1")
  set(link "")
  foreach(i RANGE 0 ${last})
    string(JSON name GET "${codemodel}" configurations ${release} targets ${i} name)
    if(name STREQUAL "meow")
      string(JSON target GET "${codemodel}" configurations ${release} targets ${i} jsonFile)
      file(READ "${reply}/${target}" target)
      string(JSON fragments LENGTH "${target}" link commandFragments)
      math(EXPR last_fragment "${fragments} - 1")
      foreach(j RANGE 0 ${last_fragment})
        string(JSON fragment GET "${target}" link commandFragments ${j} fragment)
        separate_arguments(fragment UNIX_COMMAND "${fragment}")
        list(APPEND link ${fragment})
      endforeach()
    endif()
  endforeach()
  foreach(option IN LISTS link_options)
    if(NOT option IN_LIST link)
      message(FATAL_ERROR "meow is linked without ${option}: ${link}")
    endif()
  endforeach()
endif()
