# Run by CPack once it has written the archive, before it copies the archive
# into the package directory: FinishArchive.cmake, in a cmake of its own,
# checks what cpack staged, writes the archive again where archives are
# reproducible, and writes its .sha256 file. If anything there fails, the
# archive goes, so CPack has nothing to copy and cpack fails; an earlier
# archive and checksum in the package directory stay as they were. (An error
# in this script alone would not stop CPack from copying the archive.)
set(meow_variables "")
foreach(variable CPACK_PACKAGE_FILES CPACK_PACKAGE_FILE_NAME CPACK_TOPLEVEL_DIRECTORY
                 CPACK_TEMPORARY_DIRECTORY CPACK_OUTPUT_FILE_PREFIX CPACK_SYSTEM_NAME
                 CPACK_MEOW_MSVC CPACK_MEOW_README CPACK_MEOW_SHIPPING CPACK_MEOW_TAR
                 CPACK_MEOW_COMPRESSOR)
  string(REPLACE ";" "\\;" meow_value "${${variable}}")
  list(APPEND meow_variables "-D${variable}=${meow_value}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} ${meow_variables}
                        -P ${CMAKE_CURRENT_LIST_DIR}/FinishArchive.cmake
                RESULT_VARIABLE meow_status)
if(NOT meow_status STREQUAL "0")
  file(REMOVE ${CPACK_PACKAGE_FILES})
  message(FATAL_ERROR "The package was not made: see the error above.")
endif()
