# Runs once CPack has written the archive, before CPack copies it into the
# package directory (CPACK_POST_BUILD_SCRIPTS, set in PackageConfigure.cmake).
# An error in a post-build script does not stop CPack from copying the
# archive, so the work runs in a cmake of its own: this same file, as a script
# with MEOW_FINISH set and CPack's variables given as -D. Where that fails,
# the archive goes, CPack has nothing to copy, and cpack fails.
#
# The work:
# 1. what cpack staged must be meow's package (PackageRules.cmake): exactly
#    the program, the README and the license as regular files, the program
#    stripped and, for the shipping build, linked statically;
# 2. where GNU tar was found (CPACK_MEOW_TAR), the archive is written again
#    from the same staged tree, with the entries in name order, owned by 0:0,
#    with modes u=rwX,go=rX (no set-ID or sticky bit, whatever the directory
#    it was staged in) and the time that PackageStart.cmake settled, as a
#    stream that CPACK_MEOW_COMPRESSOR turns into the archive: gzip for a
#    .tar.gz, bsdtar for a .zip. The tools run without the options a
#    caller's environment can give them (TAR_OPTIONS, GZIP, bsdtar's
#    TAR_WRITER_OPTIONS and TAR_READER_OPTIONS);
# 3. the archive as it is shipped, rewritten or CPack's own, lists only
#    entries under its top directory, and its files are exactly the
#    program, the README and the license (PackageRules.cmake);
# 4. the archive's .sha256 file is written into the package directory, where
#    CPack then copies the archive.
if(NOT MEOW_FINISH)
  set(meow_variables "")
  foreach(variable CPACK_PACKAGE_FILES CPACK_PACKAGE_FILE_NAME CPACK_TOPLEVEL_DIRECTORY
                   CPACK_TEMPORARY_DIRECTORY CPACK_OUTPUT_FILE_PREFIX CPACK_SYSTEM_NAME
                   CPACK_MEOW_MSVC CPACK_MEOW_README CPACK_MEOW_SHIPPING CPACK_MEOW_TAR
                   CPACK_MEOW_COMPRESSOR)
    string(REPLACE ";" "\\;" meow_value "${${variable}}")
    list(APPEND meow_variables "-D${variable}=${meow_value}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DMEOW_FINISH=ON ${meow_variables}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE meow_status)
  if(NOT meow_status STREQUAL "0")
    include(${CMAKE_CURRENT_LIST_DIR}/PackageRules.cmake)
    meow_remove(${CPACK_PACKAGE_FILES})
    message(FATAL_ERROR "The package was not made: see the error above.")
  endif()
  return()
endif()

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PackageRules.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WriteChecksum.cmake)

meow_package_layout("${CPACK_SYSTEM_NAME}" "${CPACK_MEOW_MSVC}" layout)
meow_check_package_tree("${CPACK_TEMPORARY_DIRECTORY}" layout "${CPACK_MEOW_README}"
                        "${CPACK_MEOW_SHIPPING}" faults)
if(faults)
  message(FATAL_ERROR "What cpack staged in ${CPACK_TEMPORARY_DIRECTORY} is not meow's package:\n"
                      "${faults}")
endif()

if(CPACK_MEOW_TAR)
  get_filename_component(top "${CPACK_TEMPORARY_DIRECTORY}" NAME)
  set(clean_environment ${CMAKE_COMMAND} -E env --unset=TAR_OPTIONS --unset=GZIP
      --unset=TAR_WRITER_OPTIONS --unset=TAR_READER_OPTIONS)
  set(stream ${clean_environment} ${CPACK_MEOW_TAR} --create --file=-
      --directory=${CPACK_TOPLEVEL_DIRECTORY} --format=ustar --sort=name --owner=0 --group=0
      --numeric-owner --mode=u=rwX,go=rX,a-st --mtime=@$ENV{SOURCE_DATE_EPOCH} ${top})
  foreach(archive IN LISTS CPACK_PACKAGE_FILES)
    if(archive MATCHES "\\.tar\\.gz$")
      set(write ${clean_environment} ${CPACK_MEOW_COMPRESSOR} -9 --no-name)
    else()
      # A zip holds local times: taken as UTC, they are the same everywhere.
      set(write ${clean_environment} TZ=UTC0 ${CPACK_MEOW_COMPRESSOR} --create --file=- --format=zip @-)
    endif()
    execute_process(COMMAND ${stream} COMMAND ${write} OUTPUT_FILE ${archive}.new
                    RESULTS_VARIABLE statuses)
    if(NOT statuses MATCHES "^0;0$")
      meow_remove(${archive}.new)
      message(FATAL_ERROR "writing ${archive} again failed (exit statuses ${statuses})")
    endif()
    file(RENAME ${archive}.new ${archive})
  endforeach()
endif()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  meow_check_archive("${archive}" "${CPACK_PACKAGE_FILE_NAME}" layout faults)
  if(faults)
    message(FATAL_ERROR "${archive} is not meow's package:\n${faults}")
  endif()
endforeach()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${archive}" NAME)
  meow_write_checksum("${archive}" "${CPACK_OUTPUT_FILE_PREFIX}/${name}.sha256")
endforeach()
