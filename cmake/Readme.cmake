# Reads what README.md promises, for the package step and the tests: the one
# place that knows the README's wording. What is read, and the tests it holds:
#
#   meow_readme_block(<readme> <heading> <language> <regex> <out>)
#     the first ```<language> block under <heading> (up to the next heading)
#     that matches <regex>, without its last line feed, or "": the sample
#     report under "## What it prints" and the PowerShell commands (readme/*);
#     the Linux commands under "## Download and run" (package/archive); the
#     uninstall under "## Install and uninstall", starting `prefix=` (install/*)
#   meow_readme_exit_status(<readme> <prefix>)
#     "### Exit status" (conditions/*): the item saying "Nothing goes to
#     standard error" (<prefix>_SUCCESS); the item for "standard output could
#     not be written" (<prefix>_FAILURE), with the error line's words in
#     backquotes (<prefix>_WORDS) and what it "goes on with" (<prefix>_SEPARATOR)
#   meow_package_promise(<readme> <platform> <msvc> <prefix>)
#     the table of archives' row for <platform> and the sentence "`meow.exe`
#     imports only `<DLL>` and, built with MinGW-w64, `<DLL>`" (package/*)
#   cmake -DREADME=<README.md> -P Readme.cmake
#     prints each archive of that table whose row does not say "not
#     published" (.ci/check-workflow.py)
#
# What a function no longer finds it names: in an error, or in <prefix>_ERROR.
include_guard(GLOBAL)

function(meow_readme_block readme heading language regex out)
  file(READ "${readme}" text)
  string(FIND "${text}" "\n${heading}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${readme} has no \"${heading}\" section")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(LENGTH "${heading}" length)
  math(EXPR length "${length} + 2")
  string(SUBSTRING "${text}" ${length} -1 text)
  string(FIND "${text}" "\n#" end)
  string(SUBSTRING "${text}" 0 ${end} text)
  set(${out} "" PARENT_SCOPE)
  while(text MATCHES "\n *```${language}\n([^`]*)\n *```(.*)$")
    set(text "${CMAKE_MATCH_2}")
    set(block "${CMAKE_MATCH_1}")
    if(block MATCHES "${regex}")
      set(${out} "${block}" PARENT_SCOPE)
      return()
    endif()
  endwhile()
endfunction()

function(meow_readme_exit_status readme prefix)
  file(READ "${readme}" readme_text)
  if(NOT readme_text MATCHES "\n### Exit status\n(.*)")
    message(FATAL_ERROR "${readme} has no \"### Exit status\" section")
  endif()
  set(section "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n#.*" "" section "${section}")
  # One item a line: a line that does not start one goes on the item above.
  string(REGEX REPLACE "\n +" " " section "${section}")
  string(REPLACE "\n" ";" items "${section}")
  foreach(item IN LISTS items)
    if(item MATCHES "^- ([0-9]+): (.*)$")
      set(status "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_2}")
      if(text MATCHES "Nothing goes to standard error")
        set(success ${status})
      elseif(text MATCHES "standard output could not be written" AND text MATCHES "`(meow: [^`]+)`")
        set(failure ${status})
        set(words "${CMAKE_MATCH_1}")
        if(text MATCHES "goes on with `([^`]+)` and the system's")
          set(separator "${CMAKE_MATCH_1}")
        endif()
      endif()
    endif()
  endforeach()
  if(NOT DEFINED success OR NOT DEFINED failure OR NOT DEFINED separator)
    message(FATAL_ERROR "${readme}: its \"Exit status\" list no longer gives a status for a whole "
                        "report (the item that says \"Nothing goes to standard error\") and one for "
                        "standard output that could not be written, with the error line's words "
                        "in backquotes and what \"goes on with\" them before the system's reason")
  endif()
  foreach(field success failure words separator)
    string(TOUPPER ${field} upper)
    set(${prefix}_${upper} "${${field}}" PARENT_SCOPE)
  endforeach()
endfunction()

# meow_package_promise reads the row
#   | `meow-<version>-<platform><suffix>` | `meow-<version>-<platform>/<file>`, ... |
# however padded: <prefix>_SUFFIX, <prefix>_FILES (sorted), <prefix>_PROGRAM
# and <prefix>_README among them (the program empty, and <prefix>_FOUND
# false, where no row names <platform>), <prefix>_PLATFORM, and for a
# meow.exe <prefix>_IMPORTS: the DLLs of every build, and those a MinGW-w64
# build adds where <msvc> is false (MSVC's static runtime needs none).
function(meow_package_promise readme platform msvc prefix)
  set(top "meow-<version>-${platform}")
  set(${prefix}_ERROR "" PARENT_SCOPE)
  set(${prefix}_PROGRAM "" PARENT_SCOPE)
  set(${prefix}_PLATFORM "${platform}" PARENT_SCOPE)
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
  if(program MATCHES "\\.exe$")
    file(READ "${readme}" text)
    string(REGEX REPLACE "[ \n]+" " " text "${text}")
    if(NOT text MATCHES "`meow\\.exe` imports only `([^`]+)` and, built with MinGW-w64, `([^`]+)`")
      set(${prefix}_ERROR "${readme} no longer says \"`meow.exe` imports only `<DLL>` and, built "
          "with MinGW-w64, `<DLL>`\"" PARENT_SCOPE)
    endif()
    set(imports "${CMAKE_MATCH_1}")
    if(NOT msvc)
      list(APPEND imports "${CMAKE_MATCH_2}")
    endif()
    set(${prefix}_IMPORTS "${imports}" PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(STRINGS "${README}" rows REGEX "^ *\\| *`meow-<version>-[^`]+` *\\|")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "not published" AND row MATCHES "`(meow-<version>-[^`]+)`")
      message("${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
