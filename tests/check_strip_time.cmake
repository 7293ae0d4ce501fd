# Installs a MinGW-w64 build with cmake --install --strip into ./prefix, and
# checks the installed meow.exe's PE header time: SOURCE_DATE_EPOCH, or 0.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<configuration> [-DEPOCH=<seconds>]
#         -P check_strip_time.cmake
#
# Only the "meow" component is installed, as files.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(BUILD CONFIG)
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cmake)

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
