# Runs at configure, in the top-level project only: sets up CPack to make the
# archive the README's "Packages" describes (PackageStart.cmake and
# PackageFinish.cmake run later), and finds the tools that write it again.

if(MSVC)
  set(arch ${CMAKE_CXX_COMPILER_ARCHITECTURE_ID})
else()
  set(arch ${CMAKE_SYSTEM_PROCESSOR})
endif()
string(TOLOWER "${CMAKE_SYSTEM_NAME}-${arch}" CPACK_SYSTEM_NAME)
string(REGEX REPLACE "-(amd64|x64)$" "-x86_64" CPACK_SYSTEM_NAME "${CPACK_SYSTEM_NAME}")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
# An absolute install destination would install into the host itself.
set(CPACK_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)

# No source package (git archive makes the export): with CPack's source
# configuration out of the build tree's top, there is no package_source.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CMakeFiles/CPackSourceConfig.cmake)

# cpack installs the component "meow", so it never writes the
# install_manifest.txt of a user's own cmake --install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};meow;/")

# What cpack needs to know of this build when it makes the package.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageStart.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFinish.cmake)
set(CPACK_MEOW_STATIC ${MEOW_STATIC})
get_property(CPACK_MEOW_MULTI_CONFIG GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
set(CPACK_MEOW_BUILD_TYPE "${CMAKE_BUILD_TYPE}")
set(CPACK_MEOW_CONFIGURATION_TYPES "${CMAKE_CONFIGURATION_TYPES}")
set(CPACK_MEOW_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_MEOW_GENERATOR ${CPACK_GENERATOR})
set(CPACK_MEOW_VERSION ${PROJECT_VERSION})
set(CPACK_MEOW_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_MEOW_CTEST ${CMAKE_CTEST_COMMAND})
# The shipping archive is one the suite made and checked in this tree. The
# tree's name in tests/skips.txt says which tests may skip there.
if(MSVC)
  set(CPACK_MEOW_SKIPS windows)
elseif(WIN32 AND "${CMAKE_CROSSCOMPILING_EMULATOR}" MATCHES "wine")
  set(CPACK_MEOW_SKIPS mingw-wine)
else()
  set(CPACK_MEOW_SKIPS release)
endif()

# The archive is written again with GNU tar, through gzip for a .tar.gz or
# bsdtar for a .zip (HACKING.md, "Reproducible packages").
if(WIN32)
  set(compressor bsdtar)
else()
  set(compressor gzip)
endif()
find_program(MEOW_TAR NAMES gtar tar DOC "GNU tar, for reproducible archives")
find_program(MEOW_COMPRESSOR NAMES ${compressor} DOC "${compressor}, for reproducible archives")
set(missing "")
set(tar_version "")
if(MEOW_TAR)
  execute_process(COMMAND ${MEOW_TAR} --version OUTPUT_VARIABLE tar_version ERROR_QUIET)
endif()
if(NOT tar_version MATCHES "GNU tar")
  list(APPEND missing "GNU tar")
endif()
if(NOT MEOW_COMPRESSOR)
  list(APPEND missing ${compressor})
endif()
if(missing)
  list(JOIN missing " and " missing)
  message(STATUS "Packages: no ${missing} here, so the archive is CPack's own, which no "
                 "other build matches byte for byte (HACKING.md, \"Reproducible packages\")")
  set(MEOW_ARCHIVE_REWRITTEN OFF)
  set(CPACK_MEOW_TAR "")
else()
  set(MEOW_ARCHIVE_REWRITTEN ON)
  set(CPACK_MEOW_TAR ${MEOW_TAR})
  set(CPACK_MEOW_COMPRESSOR ${MEOW_COMPRESSOR})
endif()

include(CPack)
