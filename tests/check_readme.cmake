# Holds the README's sample report to the golden report, byte for byte: the
# fenced block under "## What it prints" is the report, each line of the
# block ended by a line feed but the last, which ends with its final space.
# Holds the PowerShell commands, which only Windows can run, to the row of
# the README's table for windows-x86_64: the download names the archive, its
# .sha256 file and the unpacked program, and the uninstall names every file
# under the prefix, and bin. Every command block pastes as written into the
# shells the README names, its version this meow's (meow_readme_unpasteable).
#
#   cmake -DREADME=<README.md> -DEXPECTED=<golden file> -DVERSION=<version>
#         -P check_readme.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Require.cmake)
meow_require(README EXPECTED VERSION)
include(${CMAKE_CURRENT_LIST_DIR}/FirstDifference.cmake)

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
include(${CMAKE_CURRENT_LIST_DIR}/Readme.cmake)
meow_readme_block("${README}" "## What it prints" text "." sample)
string(HEX "${sample}" actual)
file(READ "${EXPECTED}" expected HEX)
meow_first_difference("${expected}" "${actual}" where)
if(where)
  message(FATAL_ERROR "The README's sample report is not ${EXPECTED}: ${where}")
endif()

meow_readme_unpasteable("${README}" "${VERSION}" faults)
meow_package_promise("${README}" windows-x86_64 OFF windows)
set(top "meow-<version>-windows-x86_64")
foreach(part "Download and run" "Install and uninstall")
  meow_readme_block("${README}" "## ${part}" powershell "." block)
  if(part STREQUAL "Download and run")
    string(REPLACE "$version" "<version>" block "${block}")
    string(REGEX MATCHALL "meow-<version>[^ \")]*" named "${block}")
    set(files "${top}/${windows_PROGRAM}" "${top}${windows_SUFFIX}" "${top}${windows_SUFFIX}.sha256")
  else()
    string(REGEX MATCHALL "[$]prefix\\\\[^\"]*" named "${block}")
    get_filename_component(bin "${windows_PROGRAM}" DIRECTORY)
    set(files ${windows_FILES} ${bin})
    list(TRANSFORM files PREPEND "$prefix/")
  endif()
  list(TRANSFORM files REPLACE "/" "\\\\")
  list(REMOVE_DUPLICATES named)
  list(SORT named)
  list(SORT files)
  if(NOT named STREQUAL files)
    list(JOIN named ", " named)
    list(JOIN files ", " files)
    string(APPEND faults "\"${part}\" names ${named} in PowerShell; the table makes them ${files}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${README}:\n${faults}")
endif()
