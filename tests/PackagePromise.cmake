# Reads what the README promises of the archive for one platform, from the
# row of its table of archives:
#
#   | `meow-<version>-<platform><suffix>` | `meow-<version>-<platform>/<file>`, ... |
#
#   meow_package_promise(<README.md> <platform> <prefix>)
#
# sets <prefix>_SUFFIX (.tar.gz, .zip), <prefix>_FILES (the files under the
# top directory, sorted), <prefix>_PROGRAM and <prefix>_README (the program's
# and the README's among them), and <prefix>_FOUND. A README with no row for
# <platform> leaves <prefix>_FOUND false; a row that cannot be read is an
# error.
include_guard(GLOBAL)

function(meow_package_promise readme platform prefix)
  set(top "meow-<version>-${platform}")
  file(STRINGS "${readme}" rows REGEX "^\\| `${top}\\.")
  list(LENGTH rows count)
  if(count EQUAL 0)
    set(${prefix}_FOUND FALSE PARENT_SCOPE)
    return()
  elseif(NOT count EQUAL 1)
    message(FATAL_ERROR "${readme} has ${count} rows for a ${top} archive, not one")
  endif()
  if(NOT rows MATCHES "^\\| `${top}(\\.[a-z.]+)` \\| (.+) \\|$")
    message(FATAL_ERROR "${readme}: its row for the ${top} archive cannot be read:\n${rows}")
  endif()
  set(suffix "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "`[^`]+`" entries "${CMAKE_MATCH_2}")
  set(files "")
  set(program "")
  set(readme_file "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^`${top}/(.+)`$" "\\1" file "${entry}")
    if(file STREQUAL entry)
      message(FATAL_ERROR "${readme}: ${entry} is not under the archive's top directory")
    endif()
    list(APPEND files "${file}")
    if(file MATCHES "(^|/)meow(\\.exe)?$")
      set(program "${file}")
    elseif(file MATCHES "(^|/)README\\.md$")
      set(readme_file "${file}")
    endif()
  endforeach()
  if(program STREQUAL "" OR readme_file STREQUAL "")
    message(FATAL_ERROR "${readme}: the ${top} archive must hold the program and the README")
  endif()
  list(SORT files)
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
  set(${prefix}_SUFFIX "${suffix}" PARENT_SCOPE)
  set(${prefix}_FILES "${files}" PARENT_SCOPE)
  set(${prefix}_PROGRAM "${program}" PARENT_SCOPE)
  set(${prefix}_README "${readme_file}" PARENT_SCOPE)
endfunction()
