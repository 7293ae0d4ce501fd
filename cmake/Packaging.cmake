# What a user downloads: one archive per platform (a .zip for Windows, a
# .tar.gz elsewhere) holding the stripped program and the README, with a
# .sha256 file beside it that sha256sum -c accepts. Its name and the time of
# its entries are settled by cpack itself (CPackProjectConfig.cmake); how two
# builds of one commit come to the same bytes is told in HACKING.md
# ("Reproducible packages").

if(MSVC)
  set(arch ${CMAKE_CXX_COMPILER_ARCHITECTURE_ID})
else()
  set(arch ${CMAKE_SYSTEM_PROCESSOR})
endif()
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${arch}" CPACK_SYSTEM_NAME)
string(REGEX REPLACE "-(amd64|x64)$" "-x86_64" CPACK_SYSTEM_NAME "${CPACK_SYSTEM_NAME}")

# ReproducibleArchive.cmake writes the archive again with GNU tar, and then
# bsdtar for a zip or gzip for a tar.gz: CPack's own records the builder as
# owner and takes the entries in the file system's order.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(writer bsdtar)
else()
  set(CPACK_GENERATOR TGZ)
  set(writer gzip)
endif()
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

# No source package: `git archive` makes the source export, of the tracked
# files alone. With CPack's source configuration kept out of the top of the
# build tree, CMake offers no package_source target.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CMakeFiles/CPackSourceConfig.cmake)

# cpack installs the component "meow", so its install writes
# install_manifest_meow.txt, never the install_manifest.txt of a user's own
# cmake --install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};meow;/")

# What cpack needs to know of this build when it makes the package.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
set(CPACK_MEOW_STATIC ${MEOW_STATIC})
get_property(CPACK_MEOW_MULTI_CONFIG GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
set(CPACK_MEOW_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_MEOW_SOURCE_DIR ${PROJECT_SOURCE_DIR})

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
string(TOUPPER "MEOW_${writer}" writer_variable)
if(NOT ${writer_variable})
  list(APPEND missing ${writer})
endif()
if(missing)
  list(JOIN missing " and " missing)
  message(STATUS "Packages: no ${missing} here, so the archive is CPack's own, "
                 "whose entries carry the builder as owner and the files' own times")
  set(MEOW_REPRODUCIBLE_ARCHIVES OFF)
else()
  set(CPACK_MEOW_TAR ${MEOW_TAR})
  set(CPACK_MEOW_GZIP ${MEOW_GZIP})
  set(CPACK_MEOW_BSDTAR ${MEOW_BSDTAR})
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ReproducibleArchive.cmake)
  set(MEOW_REPRODUCIBLE_ARCHIVES ON)
endif()
set(CPACK_MEOW_REPRODUCIBLE ${MEOW_REPRODUCIBLE_ARCHIVES})

include(CPack)
