# Installs a build into a prefix that holds, as a fresh /usr/local does, an
# empty bin and share/doc (and a file of the user's), then uninstalls it with
# the README's commands, which must succeed and leave what was there before.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<configuration> -DREADME=<README.md>
#         -DSHELL=sh|powershell [-DDESTDIR=ON] -P check_uninstall.cmake
#
# The block's first line, which sets the prefix, is given the scratch one;
# with DESTDIR, the install is staged under ./stage, and so is that prefix.
# Only the "meow" component is installed, leaving install_manifest.txt.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(BUILD CONFIG README SHELL)

# ---- The README's commands ----

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${source_dir}/cmake/Readme.cmake)
if(SHELL STREQUAL "sh")
  set(first "^prefix=")
  set(assign "prefix='%s'")
  set(run sh -c)
else()
  set(first "^\\$prefix = ")
  set(assign "$prefix = '%s'")
  set(run powershell -NoProfile -NonInteractive -Command)
endif()
meow_readme_block("${README}" "## Install and uninstall" ${SHELL} "${first}" block)
if(block STREQUAL "")
  message(FATAL_ERROR "${README} has no ${SHELL} block that starts by setting the prefix")
endif()
string(FIND "${block}" "\n" first_end)
math(EXPR first_end "${first_end} + 1")
string(SUBSTRING "${block}" ${first_end} -1 block)

# ---- Install, then uninstall ----

function(list_tree root out)
  string(REGEX REPLACE "([[*?])" "[\\1]" pattern "${root}")
  file(GLOB_RECURSE entries RELATIVE "${root}" LIST_DIRECTORIES true "${pattern}/*")
  list(SORT entries)
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

set(prefix ${CMAKE_CURRENT_BINARY_DIR}/prefix)
set(environment --unset=DESTDIR)
set(root "${prefix}")
if(DESTDIR)
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
  set(environment DESTDIR=${stage})
  string(REGEX REPLACE "^[A-Za-z]:" "" undriven "${prefix}")
  set(root "${stage}${undriven}")
endif()
file(REMOVE_RECURSE "${prefix}" "${CMAKE_CURRENT_BINARY_DIR}/stage")
file(WRITE "${root}/share/notes.txt" "the user's own\n")
file(MAKE_DIRECTORY "${root}/bin" "${root}/share/doc")
list_tree("${root}" before)

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                        ${CMAKE_COMMAND} --install "${BUILD}" --config "${CONFIG}"
                        --component meow --prefix "${prefix}"
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()
list_tree("${root}" installed)
if(installed STREQUAL before)
  message(FATAL_ERROR "cmake --install wrote nothing into ${root}")
endif()

if(CMAKE_HOST_WIN32)
  file(TO_NATIVE_PATH "${root}" native_root)
else()
  set(native_root "${root}")
endif()
string(REPLACE "%s" "${native_root}" assignment "${assign}")
set(script "${assignment}\n${block}")
execute_process(COMMAND ${run} "${script}" OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
list_tree("${root}" after)
if(NOT after STREQUAL before OR NOT status STREQUAL "0")
  list(JOIN before ", " before)
  list(JOIN after ", " after)
  message(FATAL_ERROR "The README's uninstall (status ${status}) left ${root} holding:\n  ${after}\n"
                      "where before the install it held:\n  ${before}\n${script}\n${output}")
endif()
