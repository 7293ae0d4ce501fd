# Installs a build as a user does, into a scratch prefix that already holds,
# as a fresh /usr/local does, an empty bin and an empty share/doc, and a file
# of the user's own; then uninstalls it with the README's own commands, which
# must succeed and leave the prefix holding exactly what it held before.
#
#   cmake -DBUILD=<build tree> -DCONFIG=<configuration> -DREADME=<README.md>
#         -DSHELL=sh|powershell [-DDESTDIR=ON] -P check_uninstall.cmake
#
# The README's uninstall is the fenced block, of the shell SHELL names, whose
# first line sets the prefix (`prefix=...` for sh, `$prefix = ...` for
# PowerShell); that line is given the scratch prefix instead. With DESTDIR,
# the install is staged under ./stage, and the prefix the commands are given
# is the staged one. Only the "meow" component is installed, as cpack
# installs it, so a user's own install_manifest.txt stays as it was.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD CONFIG README SHELL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_uninstall.cmake: ${var} is not set")
  endif()
endforeach()

# ---- The README's commands ----

if(SHELL STREQUAL "sh")
  set(fence "```sh")
  set(first "^prefix=")
  set(assign "prefix='%s'")
else()
  set(fence "```powershell")
  set(first "^\\$prefix = ")
  set(assign "$prefix = '%s'")
endif()
file(STRINGS "${README}" lines)
set(block "")
set(inside FALSE)
set(found FALSE)
foreach(line IN LISTS lines)
  if(NOT inside)
    if(line STREQUAL fence)
      set(inside TRUE)
      set(block "")
    endif()
  elseif(line STREQUAL "```")
    set(inside FALSE)
    if(block MATCHES "${first}")
      set(found TRUE)
      break()
    endif()
  else()
    list(APPEND block "${line}")
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${README} has no ${fence} block that starts by setting the prefix")
endif()
list(POP_FRONT block)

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
list(PREPEND block "${assignment}")
list(JOIN block "\n" script)
if(SHELL STREQUAL "sh")
  set(run sh -c "${script}")
else()
  set(run powershell -NoProfile -NonInteractive -Command "${script}")
endif()
execute_process(COMMAND ${run} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
list_tree("${root}" after)
if(NOT after STREQUAL before OR NOT status STREQUAL "0")
  list(JOIN before ", " before)
  list(JOIN after ", " after)
  message(FATAL_ERROR "The README's uninstall (status ${status}) left ${root} holding:\n  ${after}\n"
                      "where before the install it held:\n  ${before}\n${script}\n${output}")
endif()
