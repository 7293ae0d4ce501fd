# The rules the package step follows: the archive's name, its layout, the
# install directories it can be made from, and the checks of what cpack
# staged and of the archive it ships. PackageStart.cmake and
# PackageFinish.cmake apply them; the install rules in CMakeLists.txt put the
# files where the layout expects them. The package checks do not use these
# rules: they hold the archive to the README (tests/check_package.cmake).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cmake)

# meow_package_name(<static> <configuration> <version> <platform> <out>)
#
# Sets <out> to the archive's name without its suffix, and <out>_SHIPPING to
# TRUE or FALSE. The shipping build is a Release build (named in any case, as
# $<CONFIG:Release> compares) linked statically: only its archive carries the
# plain name, meow-<version>-<platform>, and only its program is promised to
# be static. Any other build's archive is named ...-custom.
function(meow_package_name static configuration version platform out)
  string(TOUPPER "${configuration}" configuration)
  set(name meow-${version}-${platform})
  if(static AND configuration STREQUAL "RELEASE")
    set(${out}_SHIPPING TRUE PARENT_SCOPE)
  else()
    string(APPEND name -custom)
    set(${out}_SHIPPING FALSE PARENT_SCOPE)
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# meow_remove(<file>...)
#
# Removes each file that is there, and stops with an error naming the first
# that is still there after: file(REMOVE) itself says nothing of a removal
# that failed.
function(meow_remove)
  file(REMOVE ${ARGN})
  foreach(file IN LISTS ARGN)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "${file} could not be removed: remove it, then run cpack again.")
    endif()
  endforeach()
endfunction()

# meow_package_layout(<platform> <msvc> <prefix>)
#
# What the archive for <platform> (linux-x86_64, windows-x86_64, ...) holds
# under its top directory, and what its program is:
#   <prefix>_PROGRAM  the program's entry
#   <prefix>_README   the README's entry, with the license's, LICENSE, beside it
#   <prefix>_FORMAT   ELF or PE
#   <prefix>_MACHINE  its machine field, as ProgramImage.cmake reads it
#   <prefix>_IMPORTS  PE: the DLLs that the statically linked program imports,
#                     which come with Windows; <msvc> is true for MSVC's
#                     static runtime, which needs no msvcrt.dll
# <prefix>_PROGRAM is empty for a platform meow has no package for.
function(meow_package_layout platform msvc prefix)
  set(program "")
  set(imports "")
  set(machine "")
  if(platform STREQUAL "windows-x86_64")
    set(program bin/meow.exe)
    set(readme README.md)
    set(format PE)
    set(machine 8664)
    set(imports KERNEL32.dll)
    if(NOT msvc)
      list(APPEND imports msvcrt.dll)
    endif()
  elseif(platform MATCHES "^linux-(x86_64|s390x)$")
    set(program bin/meow)
    set(readme share/doc/meow/README.md)
    set(format ELF)
    set(machine_x86_64 003e)
    set(machine_s390x 0016)
    set(machine ${machine_${CMAKE_MATCH_1}})
  endif()
  foreach(field program readme format machine imports)
    string(TOUPPER ${field} upper)
    set(${prefix}_${upper} "${${field}}" PARENT_SCOPE)
  endforeach()
endfunction()

# <out> = the README's entry and the license's beside it.
function(_meow_documents readme out)
  get_filename_component(directory "${readme}" DIRECTORY)
  if(directory STREQUAL "")
    set(${out} "${readme};LICENSE" PARENT_SCOPE)
  else()
    set(${out} "${readme};${directory}/LICENSE" PARENT_SCOPE)
  endif()
endfunction()

# <out> = a line saying that <what> holds <files>, where it must hold exactly
# <expected>, or "" where it does; both are lists, in any order.
function(_meow_check_files files expected what out)
  list(SORT files)
  list(SORT expected)
  set(fault "")
  if(NOT files STREQUAL expected)
    list(JOIN files ", " files)
    list(JOIN expected ", " expected)
    set(fault "${what} holds the files: ${files}; it must hold exactly: ${expected}\n")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# meow_check_package_tree(<directory> <prefix> <readme> <shipping> <out>)
#
# Checks the tree under an archive's top <directory>, as cpack staged it or as
# a user unpacks it, against the layout meow_package_layout() set under the
# variable prefix <prefix>: exactly the program, the README and the license,
# as regular files; the README and the license the same bytes as <readme>
# and the LICENSE beside it; the program of the layout's format and machine,
# without a symbol table and, for the <shipping> build, statically linked. Sets <out> to what is wrong, one line each, or to "".
function(meow_check_package_tree directory prefix readme shipping out)
  set(faults "")
  if("${${prefix}_PROGRAM}" STREQUAL "")
    set(${out} "meow has no package for this platform\n" PARENT_SCOPE)
    return()
  endif()

  # Every entry: a symbolic link is never followed, and is a fault itself.
  string(REGEX REPLACE "([[*?])" "[\\1]" pattern "${directory}")
  file(GLOB_RECURSE entries RELATIVE "${directory}" LIST_DIRECTORIES true "${pattern}/*")
  set(files "")
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${directory}/${entry}")
      string(APPEND faults "${entry} is a symbolic link, not a file\n")
    elseif(NOT IS_DIRECTORY "${directory}/${entry}")
      list(APPEND files "${entry}")
    endif()
  endforeach()
  _meow_documents("${${prefix}_README}" documents)
  _meow_check_files("${files}" "${${prefix}_PROGRAM};${documents}" "the package" fault)
  string(APPEND faults "${fault}")

  get_filename_component(sources "${readme}" DIRECTORY)
  foreach(document IN LISTS documents)
    get_filename_component(name "${document}" NAME)
    if(EXISTS "${directory}/${document}" AND NOT IS_SYMLINK "${directory}/${document}")
      file(SHA256 "${directory}/${document}" packaged)
      file(SHA256 "${sources}/${name}" source)
      if(NOT packaged STREQUAL source)
        string(APPEND faults "${document} is not ${sources}/${name}\n")
      endif()
    endif()
  endforeach()

  set(program "${directory}/${${prefix}_PROGRAM}")
  if(EXISTS "${program}" AND NOT IS_SYMLINK "${program}")
    meow_read_program("${program}" image)
    set(name ${${prefix}_PROGRAM})
    if(NOT image_FORMAT STREQUAL "${${prefix}_FORMAT}")
      string(APPEND faults "${name} is a ${image_FORMAT} program, not ${${prefix}_FORMAT}\n")
    endif()
    if(NOT image_MACHINE STREQUAL "${${prefix}_MACHINE}")
      string(APPEND faults "${name} is for machine ${image_MACHINE}, not ${${prefix}_MACHINE}\n")
    endif()
    if(image_SYMBOLS)
      string(APPEND faults "${name} has a symbol table: it was not stripped\n")
    endif()
    if(shipping AND image_FORMAT STREQUAL "ELF")
      if(image_INTERPRETER)
        string(APPEND faults "${name} names a program interpreter: it is not linked statically\n")
      endif()
    elseif(shipping AND NOT image_IMPORTS STREQUAL "${${prefix}_IMPORTS}")
      string(APPEND faults "${name} imports ${image_IMPORTS}; "
                           "linked statically, it imports exactly ${${prefix}_IMPORTS}\n")
    endif()
  endif()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# meow_install_directories_fault(<bindir> <docdir> <program> <readme> <out>)
#
# cpack stages what the install rules install, into CMAKE_INSTALL_BINDIR and
# (for a README that is not at the top) CMAKE_INSTALL_DOCDIR: a build
# configured with <bindir> and <docdir> makes a package with the <program>
# and <readme> entries only where those are their directories. Sets <out> to
# what to configure with instead, or to "".
function(meow_install_directories_fault bindir docdir program readme out)
  get_filename_component(want_bindir "${program}" DIRECTORY)
  get_filename_component(want_docdir "${readme}" DIRECTORY)
  set(directories BINDIR)
  if(NOT want_docdir STREQUAL "")
    list(APPEND directories DOCDIR)
  endif()
  set(fault "")
  foreach(directory IN LISTS directories)
    string(TOLOWER "${directory}" lower)
    if(NOT "${${lower}}" STREQUAL "${want_${lower}}")
      string(APPEND fault "This build installs into CMAKE_INSTALL_${directory}=${${lower}}, and "
                          "meow's package holds those files in ${want_${lower}}: configure with "
                          "-DCMAKE_INSTALL_${directory}=${want_${lower}} to package it. ")
    endif()
  endforeach()
  string(STRIP "${fault}" fault)
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# meow_check_archive(<archive> <name> <prefix> <out>)
#
# Checks the entries an archive lists, as it is shipped: every one under its
# top directory <name>/, and its files exactly the program, the README and
# the license of the layout set under the variable prefix <prefix>. Sets <out> to what is
# wrong, one line each, or to "".
function(meow_check_archive archive name prefix out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf "${archive}" OUTPUT_VARIABLE listing
                  ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    set(${out} "${archive} cannot be listed (${status}): ${error}\n" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" entries "${listing}")
  string(LENGTH "${name}/" top_length)
  set(faults "")
  set(files "")
  # A directory is listed with a slash at its end, or else is where another
  # entry lies.
  list(TRANSFORM entries REPLACE "/$" "")
  foreach(entry IN LISTS entries)
    string(SUBSTRING "${entry}/" 0 ${top_length} top)
    set(directory FALSE)
    foreach(other IN LISTS entries)
      string(FIND "${other}" "${entry}/" at)
      if(at EQUAL 0)
        set(directory TRUE)
        break()
      endif()
    endforeach()
    if(NOT top STREQUAL "${name}/")
      string(APPEND faults "${entry} is not under ${name}/\n")
    elseif(NOT directory)
      string(SUBSTRING "${entry}" ${top_length} -1 file)
      list(APPEND files "${file}")
    endif()
  endforeach()
  _meow_documents("${${prefix}_README}" documents)
  _meow_check_files("${files}" "${${prefix}_PROGRAM};${documents}" "the archive" fault)
  string(APPEND faults "${fault}")
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()
