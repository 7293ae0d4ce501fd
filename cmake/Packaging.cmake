# What a user downloads: one archive per platform (a .zip for Windows, a
# .tar.gz elsewhere) holding the stripped program and the README, named after
# the program, its version and its platform, with a .sha256 file beside it that
# sha256sum -c accepts.
#
# Two builds of one commit make byte-identical archives, wherever and whenever
# they run: the entries carry the commit's time, read from git here, and
# ArchiveStaging.cmake takes the rest of the builder's settings out of them.

if(MSVC)
  set(arch ${CMAKE_CXX_COMPILER_ARCHITECTURE_ID})
else()
  set(arch ${CMAKE_SYSTEM_PROCESSOR})
endif()
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${arch}" CPACK_SYSTEM_NAME)
string(REGEX REPLACE "-(amd64|x64)$" "-x86_64" CPACK_SYSTEM_NAME "${CPACK_SYSTEM_NAME}")
# MEOW_PACKAGE_NAME names the archive and its top directory; MEOW_PACKAGE is
# where the archive is made.
set(MEOW_PACKAGE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGE_FILE_NAME ${MEOW_PACKAGE_NAME})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(MEOW_PACKAGE ${PROJECT_BINARY_DIR}/${MEOW_PACKAGE_NAME}.zip)
else()
  set(CPACK_GENERATOR TGZ)
  set(MEOW_PACKAGE ${PROJECT_BINARY_DIR}/${MEOW_PACKAGE_NAME}.tar.gz)
endif()
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ArchiveStaging.cmake)

# The time of the commit being built, for every entry of the archive. When the
# commit moves, the next build configures again and reads it anew.
find_package(Git QUIET)
set(CPACK_MEOW_SOURCE_DATE_EPOCH "")
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE CPACK_MEOW_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${git_dir}/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
  endif()
endif()
if(NOT CPACK_MEOW_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(CPACK_MEOW_SOURCE_DATE_EPOCH "")
  message(STATUS "Packages: no git history to read the commit's time from; "
                 "archive entries keep the files' own times")
endif()

include(CPack)
