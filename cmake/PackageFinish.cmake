# Runs once CPack has written the archive, before CPack copies it into the
# package directory (CPACK_POST_BUILD_SCRIPTS). An error in a post-build
# script does not stop CPack from copying the archive, so the work runs in a
# cmake of its own, this file with MEOW_FINISH set and CPack's variables as
# -D; where that fails, the archive goes, and cpack fails. The work:
# 1. where GNU tar was found (CPACK_MEOW_TAR), the archive is written again
#    from the staged tree: name order, owner 0:0, modes u=rwX,go=rX (no
#    set-ID or sticky bit), the time PackageStart.cmake settled, through
#    gzip for a .tar.gz or bsdtar for a .zip, all without the options a
#    caller's environment gives them (TAR_OPTIONS, GZIP, TAR_WRITER_OPTIONS,
#    TAR_READER_OPTIONS);
# 2. an archive of the shipping name must be, byte for byte, the archive
#    that the last suite run in this tree checked (CPACK_MEOW_CHECKED, its
#    SHA-256, from PackageStart.cmake);
# 3. its .sha256 file is written into the package directory.
if(NOT MEOW_FINISH)
  set(meow_variables "")
  foreach(variable CPACK_PACKAGE_FILES CPACK_PACKAGE_FILE_NAME CPACK_TOPLEVEL_DIRECTORY
                   CPACK_TEMPORARY_DIRECTORY CPACK_OUTPUT_FILE_PREFIX CPACK_MEOW_CHECKED
                   CPACK_MEOW_TAR CPACK_MEOW_COMPRESSOR)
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
      message(FATAL_ERROR "writing ${archive} again failed (exit statuses ${statuses}): mend what "
                          "tar or ${CPACK_MEOW_COMPRESSOR} said above, then package again.")
    endif()
    file(RENAME ${archive}.new ${archive})
  endforeach()
endif()

foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 "${archive}" sha256)
  if(NOT CPACK_MEOW_CHECKED STREQUAL "" AND NOT sha256 STREQUAL CPACK_MEOW_CHECKED)
    message(FATAL_ERROR "${CPACK_PACKAGE_FILE_NAME} is made only as the archive that the whole "
                        "suite checked in this build tree, and this one is not it (SHA-256 "
                        "${sha256}, where the suite's last run checked ${CPACK_MEOW_CHECKED}): "
                        "what goes into it changed after that run (the program, README.md, "
                        "LICENSE, the package step, or SOURCE_DATE_EPOCH). To ship it, "
                        "${MEOW_RUN_THE_SUITE}.")
  endif()
  get_filename_component(name "${archive}" NAME)
  meow_write_checksum("${archive}" "${CPACK_OUTPUT_FILE_PREFIX}/${name}.sha256")
endforeach()
