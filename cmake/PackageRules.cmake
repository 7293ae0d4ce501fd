# The rules the package step follows (PackageStart.cmake, PackageFinish.cmake):
# the archive's name, its layout, the install directories it can be made
# from, and the check of what it holds. The package checks do not use these
# rules: they hold the archive to the README (tests/check_package.cmake).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/ProgramImage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Readme.cmake)

# meow_package_name(<static> <configuration> <version> <platform> <out>)
#
# <out> = the archive's name, meow-<version>-<platform>, for the shipping
# build (Release, in any case, linked statically; <out>_SHIPPING TRUE), else
# with -custom.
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

# meow_remove(<file>...): removes each file, and stops naming the first that
# is still there (file(REMOVE) says nothing of a removal that failed).
function(meow_remove)
  file(REMOVE ${ARGN})
  foreach(file IN LISTS ARGN)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "${file} could not be removed: remove it, then run cpack again.")
    endif()
  endforeach()
endfunction()

# meow_check_package_tree(<directory> <prefix> <sources> <shipping> <out>)
#
# Checks the tree under an archive's top <directory>, as cpack staged it or
# as the archive unpacks, against the README's promise read under <prefix>
# (meow_package_promise): exactly its files, as regular files; each but the
# program the same bytes as the file of its name in <sources>; the program
# built for the platform, without a symbol table and, for the <shipping>
# build, statically linked. <out> = what is wrong, one line each, or "".
function(meow_check_package_tree directory prefix sources shipping out)
  set(faults "")
  if(NOT "${${prefix}_ERROR}" STREQUAL "")
    set(${out} "${${prefix}_ERROR}\n" PARENT_SCOPE)
    return()
  elseif("${${prefix}_PROGRAM}" STREQUAL "")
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
  set(expected "${${prefix}_FILES}")
  list(SORT files)
  list(SORT expected)
  if(NOT files STREQUAL expected)
    list(JOIN files ", " files)
    list(JOIN expected ", " expected)
    string(APPEND faults "it holds the files: ${files}; it must hold exactly: ${expected}\n")
  endif()

  set(name ${${prefix}_PROGRAM})
  foreach(file IN LISTS ${prefix}_FILES)
    get_filename_component(source "${file}" NAME)
    if(file STREQUAL name OR NOT EXISTS "${directory}/${file}" OR IS_SYMLINK "${directory}/${file}")
      continue()
    endif()
    file(SHA256 "${directory}/${file}" packaged)
    file(SHA256 "${sources}/${source}" source_sha256)
    if(NOT packaged STREQUAL source_sha256)
      string(APPEND faults "${file} is not ${sources}/${source}\n")
    endif()
  endforeach()

  set(program "${directory}/${name}")
  if(EXISTS "${program}" AND NOT IS_SYMLINK "${program}")
    meow_read_program("${program}" image)
    if(NOT image_PLATFORM STREQUAL "${${prefix}_PLATFORM}")
      string(APPEND faults "${name} is a program for ${image_PLATFORM}, not ${${prefix}_PLATFORM}\n")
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
# cpack stages the install, into <bindir> and (for a README not at the top)
# <docdir>: <out> = what to configure with where those are not the
# directories of the <program> and <readme> entries, or "".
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
