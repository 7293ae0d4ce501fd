# What a user downloads: one archive per platform (a .zip for Windows, a
# .tar.gz elsewhere) holding the stripped program and the README, named after
# the program, its version and its platform, with a .sha256 file beside it that
# sha256sum -c accepts.
#
# Two builds of one commit make byte-identical archives, wherever and whenever
# they run, and whoever runs them: the entries carry the commit's time, read
# from git here, and ReproducibleArchive.cmake keeps the rest of the builder
# out of them.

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

# ReproducibleArchive.cmake writes the archive again, with GNU tar and gzip,
# and bsdtar for a zip: CPack's own records the builder as owner.
find_program(MEOW_TAR NAMES gtar tar DOC "GNU tar, for reproducible archives")
find_program(MEOW_GZIP NAMES gzip DOC "gzip, for reproducible archives")
find_program(MEOW_BSDTAR NAMES bsdtar DOC "bsdtar, for reproducible zip archives")
set(missing "")
set(tar_version "")
if(MEOW_TAR)
  execute_process(COMMAND ${MEOW_TAR} --version OUTPUT_VARIABLE tar_version ERROR_QUIET)
endif()
if(NOT tar_version MATCHES "GNU tar")
  list(APPEND missing "GNU tar")
endif()
if(CPACK_GENERATOR STREQUAL "TGZ" AND NOT MEOW_GZIP)
  list(APPEND missing gzip)
elseif(CPACK_GENERATOR STREQUAL "ZIP" AND NOT MEOW_BSDTAR)
  list(APPEND missing bsdtar)
endif()
if(missing)
  list(JOIN missing " and " missing)
  message(STATUS "Packages: no ${missing} here, so the archive is CPack's own, "
                 "whose entries name the builder as owner")
else()
  set(CPACK_MEOW_TAR ${MEOW_TAR})
  set(CPACK_MEOW_GZIP ${MEOW_GZIP})
  set(CPACK_MEOW_BSDTAR ${MEOW_BSDTAR})
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ReproducibleArchive.cmake)
endif()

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
