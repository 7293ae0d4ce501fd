# Installs a build into a prefix that holds, as a fresh /usr/local does, an
# empty bin and share/doc (and a file of the user's), then uninstalls it with
# the README's commands, which must succeed and leave what was there before.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<configuration> -DREADME=<README.md>
#         -DSHELL=sh|powershell -DCASE=<case> -P check_uninstall.cmake
#
# The block's first line, which sets the prefix, is given the scratch one.
# The cases: plain; destdir, the install staged under ./stage, and so that
# prefix; everyone, the sh block for /usr/local, whose sudo runs the command
# it is given as it is; gone, the license removed before the uninstall;
# own, a prefix named meow that did not exist before, which goes too; stuck,
# the README made read-only, which the uninstall must report and leave (on
# Windows). PowerShell's block runs in Windows PowerShell and, where it is
# found, in PowerShell 7. Only the "meow" component is installed, leaving
# install_manifest.txt.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(BUILD CONFIG README SHELL CASE)

# ---- The README's commands ----

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/Readme.cmake)
if(SHELL STREQUAL "sh")
  set(first "^prefix=~")
  set(assign "prefix='%s'")
  if(CASE STREQUAL "everyone")
    set(first "^prefix=/usr/local\n")
    string(PREPEND assign "sudo() { \"$@\"; }\n")
  endif()
  set(runs "sh -c")
else()
  set(first "^\\$prefix = ")
  set(assign "$prefix = '%s'")
  set(runs "powershell -NoProfile -NonInteractive -Command")
  find_program(pwsh NAMES pwsh NO_CACHE)
  if(pwsh)
    list(APPEND runs "pwsh -NoProfile -NonInteractive -Command")
  endif()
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
if(CASE STREQUAL "own")
  set(prefix ${CMAKE_CURRENT_BINARY_DIR}/meow)
endif()
set(environment --unset=DESTDIR)
set(root "${prefix}")
if(CASE STREQUAL "destdir")
  set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
  set(environment DESTDIR=${stage})
  string(REGEX REPLACE "^[A-Za-z]:" "" undriven "${prefix}")
  set(root "${stage}${undriven}")
endif()
if(CMAKE_HOST_WIN32)
  file(TO_NATIVE_PATH "${root}" native_root)
else()
  set(native_root "${root}")
endif()
string(REPLACE "%s" "${native_root}" assignment "${assign}")
set(script "${assignment}\n${block}")

foreach(run IN LISTS runs)
  separate_arguments(run)
  file(REMOVE_RECURSE "${prefix}" "${CMAKE_CURRENT_BINARY_DIR}/stage")
  if(NOT CASE STREQUAL "own")
    file(WRITE "${root}/share/notes.txt" "the user's own\n")
    file(MAKE_DIRECTORY "${root}/bin" "${root}/share/doc")
  endif()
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
  string(REGEX REPLACE "([[*?])" "[\\1]" pattern "${root}")
  file(GLOB_RECURSE installed_files "${pattern}/*README.md" "${pattern}/*LICENSE")
  if(CASE STREQUAL "gone")
    list(FILTER installed_files INCLUDE REGEX "LICENSE$")
    file(REMOVE ${installed_files})
  elseif(CASE STREQUAL "stuck")
    list(FILTER installed_files INCLUDE REGEX "README\\.md$")
    file(CHMOD ${installed_files} PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  endif()

  execute_process(COMMAND ${run} "${script}" OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  list_tree("${root}" after)
  if(CASE STREQUAL "stuck")
    # Only the read-only file stays, with the directories it needs, and it is named.
    file(RELATIVE_PATH stuck "${root}" "${installed_files}")
    set(expected ${before} ${stuck})
    get_filename_component(directory "${stuck}" DIRECTORY)
    list(APPEND expected ${directory})
    list(REMOVE_DUPLICATES expected)
    list(SORT expected)
    file(CHMOD ${installed_files} PERMISSIONS OWNER_READ OWNER_WRITE)
    get_filename_component(stuck_name "${stuck}" NAME)
    string(FIND "${errors}" "${stuck_name}" named)
    if(NOT after STREQUAL expected OR named EQUAL -1)
      list(JOIN after ", " after)
      message(FATAL_ERROR "The README's uninstall (${run}) did not report that it could not remove "
                          "${stuck}, and leave it alone; it left ${root} holding:\n  ${after}\n"
                          "${script}\n${output}${errors}")
    endif()
  elseif(NOT after STREQUAL before OR NOT status STREQUAL "0" OR NOT errors STREQUAL "")
    list(JOIN before ", " before)
    list(JOIN after ", " after)
    message(FATAL_ERROR "The README's uninstall (${run}: status ${status}) left ${root} holding:\n"
                        "  ${after}\nwhere before the install it held:\n  ${before}\n${script}\n"
                        "${output}${errors}")
  endif()
endforeach()
