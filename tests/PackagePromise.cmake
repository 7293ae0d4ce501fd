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
# <platform> leaves <prefix>_FOUND false. A row is read however its cells are
# padded, as a Markdown formatter aligns a table; one that cannot be read
# sets <prefix>_ERROR to why, with <prefix>_FOUND true and the rest unset.
include_guard(GLOBAL)

function(meow_package_promise readme platform prefix)
  set(top "meow-<version>-${platform}")
  set(${prefix}_ERROR "" PARENT_SCOPE)
  file(STRINGS "${readme}" rows REGEX "^ *\\| *`${top}\\.")
  list(LENGTH rows count)
  if(count EQUAL 0)
    set(${prefix}_FOUND FALSE PARENT_SCOPE)
    return()
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
  if(NOT count EQUAL 1)
    set(${prefix}_ERROR "${readme} has ${count} rows for a ${top} archive, not one" PARENT_SCOPE)
    return()
  endif()
  if(NOT rows MATCHES "^ *\\| *`${top}(\\.[a-z.]+)` *\\| *(.*[^ ]) *\\| *$")
    set(${prefix}_ERROR "${readme}: its row for the ${top} archive cannot be read:\n${rows}"
        PARENT_SCOPE)
    return()
  endif()
  set(suffix "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "`[^`]+`" entries "${CMAKE_MATCH_2}")
  set(files "")
  set(program "")
  set(readme_file "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^`${top}/(.+)`$" "\\1" file "${entry}")
    if(file STREQUAL entry)
      set(${prefix}_ERROR "${readme}: ${entry} is not under the archive's top directory" PARENT_SCOPE)
      return()
    endif()
    list(APPEND files "${file}")
    if(file MATCHES "(^|/)meow(\\.exe)?$")
      set(program "${file}")
    elseif(file MATCHES "(^|/)README\\.md$")
      set(readme_file "${file}")
    endif()
  endforeach()
  if(program STREQUAL "" OR readme_file STREQUAL "")
    set(${prefix}_ERROR "${readme}: the ${top} archive must hold the program and the README"
        PARENT_SCOPE)
    return()
  endif()
  list(SORT files)
  set(${prefix}_SUFFIX "${suffix}" PARENT_SCOPE)
  set(${prefix}_FILES "${files}" PARENT_SCOPE)
  set(${prefix}_PROGRAM "${program}" PARENT_SCOPE)
  set(${prefix}_README "${readme_file}" PARENT_SCOPE)
endfunction()
