# Installs a MinGW-w64 build as a user does, with cmake --install --strip,
# into ./prefix, and checks the time in the installed meow.exe's PE header:
# strip writes SOURCE_DATE_EPOCH there, or else the time it runs, and the
# install gives it 0 where the caller sets none.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<configuration> [-DEPOCH=<seconds>]
#         -P check_install.cmake
#
# Only the "meow" component is installed, as cpack installs it, so a user's
# own install_manifest.txt in the build tree stays as it was; and it installs
# files, whatever CMAKE_INSTALL_MODE the caller's environment asks for.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD CONFIG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_install.cmake: ${var} is not set")
  endif()
endforeach()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${source_dir}/cmake/ProgramImage.cmake)

if(DEFINED EPOCH)
  set(environment SOURCE_DATE_EPOCH=${EPOCH})
  set(expected ${EPOCH})
else()
  set(environment --unset=SOURCE_DATE_EPOCH)
  set(expected 0)
endif()
set(prefix ${CMAKE_CURRENT_BINARY_DIR}/prefix)
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} --unset=CMAKE_INSTALL_MODE
                        ${CMAKE_COMMAND} --install "${BUILD}" --config "${CONFIG}" --strip
                        --component meow --prefix "${prefix}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()
meow_read_program("${prefix}/bin/meow.exe" image)
if(image_SYMBOLS)
  message(FATAL_ERROR "the installed meow.exe has a symbol table: --strip did not strip it")
endif()
if(NOT image_TIME STREQUAL expected)
  message(FATAL_ERROR "the installed meow.exe's PE header is dated ${image_TIME}, not ${expected}")
endif()
