# Runs once CPack has written the archive, before CPack copies it into the
# package directory (CPACK_POST_BUILD_SCRIPTS). An error in a post-build
# script does not stop CPack from copying the archive, so the work runs in a
# cmake of its own, this file with MEOW_FINISH set and CPack's variables as
# -D; where that fails, the archive goes, and cpack fails. The work:
# 1. what cpack staged must be meow's package (PackageRules.cmake);
# 2. where GNU tar was found (CPACK_MEOW_TAR), the archive is written again
#    from the staged tree: name order, owner 0:0, modes u=rwX,go=rX (no
#    set-ID or sticky bit), the time PackageStart.cmake settled, through
#    gzip for a .tar.gz or bsdtar for a .zip, all without the options a
#    caller's environment gives them (TAR_OPTIONS, GZIP, TAR_WRITER_OPTIONS,
#    TAR_READER_OPTIONS);
# 3. the archive as shipped, unpacked, holds its top directory alone, and in
#    it meow's package again;
# 4. its .sha256 file is written into the package directory.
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

meow_package_promise("${CPACK_MEOW_README}" "${CPACK_SYSTEM_NAME}" "${CPACK_MEOW_MSVC}" layout)
get_filename_component(sources "${CPACK_MEOW_README}" DIRECTORY)
meow_check_package_tree("${CPACK_TEMPORARY_DIRECTORY}" layout "${sources}" "${CPACK_MEOW_SHIPPING}"
                        faults)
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

set(unpacked "${CPACK_TOPLEVEL_DIRECTORY}/meow-unpacked")
string(REGEX REPLACE "([[*?])" "[\\1]" pattern "${unpacked}")
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE_RECURSE "${unpacked}")
  file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${unpacked}")
  file(GLOB tops RELATIVE "${unpacked}" LIST_DIRECTORIES true "${pattern}/*")
  if(NOT tops STREQUAL CPACK_PACKAGE_FILE_NAME)
    list(JOIN tops ", " tops)
    set(faults "it holds ${tops}, where it must hold ${CPACK_PACKAGE_FILE_NAME}/ alone\n")
  else()
    meow_check_package_tree("${unpacked}/${tops}" layout "${sources}" "${CPACK_MEOW_SHIPPING}" faults)
  endif()
  file(REMOVE_RECURSE "${unpacked}")
  if(faults)
    message(FATAL_ERROR "${archive} is not meow's package:\n${faults}")
  endif()
  get_filename_component(name "${archive}" NAME)
  meow_write_checksum("${archive}" "${CPACK_OUTPUT_FILE_PREFIX}/${name}.sha256")
endforeach()
