# Runs as cpack starts each package (CPACK_PROJECT_CONFIG_FILE), before it
# installs anything: it settles the configuration, refuses what cannot be
# meow's package (a version, a generator, a platform, a time), names the
# archive, removes an earlier archive of that name, builds the program, and
# for the shipping name finds in ctest's record of the last suite run the
# archive that the suite checked, which PackageFinish.cmake holds this one
# to. It fixes the time of every entry and of a Windows program's header.
# What stops here stops cpack before it writes.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PackageRules.cmake)

# A caller's CMAKE_INSTALL_MODE would stage symbolic links instead of files.
unset(ENV{CMAKE_INSTALL_MODE})
# Every entry lies under the archive's top directory, and the program is
# stripped, whatever cpack -D says: without the top directory, CMake 4.3 also
# writes the archive into the staged tree.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)

# The configuration: a single-configuration tree's; else cpack -C's; else
# Release where the tree has it, or its first. cpack is told, so that the
# archive's name and what is installed agree.
if(NOT CPACK_MEOW_MULTI_CONFIG)
  set(meow_config "${CPACK_MEOW_BUILD_TYPE}")
elseif(NOT "${CPACK_BUILD_CONFIG}" STREQUAL "")
  set(meow_config "${CPACK_BUILD_CONFIG}")
else()
  list(GET CPACK_MEOW_CONFIGURATION_TYPES 0 meow_config)
  foreach(meow_type IN LISTS CPACK_MEOW_CONFIGURATION_TYPES)
    string(TOUPPER "${meow_type}" meow_upper)
    if(meow_upper STREQUAL "RELEASE")
      set(meow_config "${meow_type}")
    endif()
  endforeach()
  set(CPACK_BUILD_CONFIG "${meow_config}")
endif()
# The package carries the version this tree was configured for, and no other;
# a tree configured before the sources' version changed must be built first.
if(NOT CPACK_PACKAGE_VERSION STREQUAL CPACK_MEOW_VERSION)
  message(FATAL_ERROR "This build tree makes the package of meow ${CPACK_MEOW_VERSION}, the "
                      "version project() names, and no other: leave out cpack -D "
                      "CPACK_PACKAGE_VERSION=${CPACK_PACKAGE_VERSION}.")
endif()
file(STRINGS "${CPACK_MEOW_SOURCE_DIR}/CMakeLists.txt" meow_project REGEX "^project\\(meow VERSION ")
string(REGEX REPLACE "^project\\(meow VERSION ([^ )]+).*" "\\1" meow_version "${meow_project}")
if(NOT meow_version STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "This build tree was configured for meow ${CPACK_PACKAGE_VERSION}, and its "
                      "sources are now meow ${meow_version}: build it first (cmake --build), then "
                      "package it.")
endif()

if(DEFINED CPACK_OUTPUT_FILE_PREFIX)
  set(meow_output "${CPACK_OUTPUT_FILE_PREFIX}")
else()
  set(meow_output "${CPACK_PACKAGE_DIRECTORY}")
endif()
# The suite's own package checks make the archive of the program under test
# into their run directories, with neither a build first nor the gate, and
# uncommitted sources do not change the name; this works there alone, so it
# never leaves an archive in the tree's own output.
set(meow_ungated FALSE)
if(CPACK_MEOW_UNGATED_SUITE_CHECK)
  string(FIND "${meow_output}/" "${CPACK_MEOW_BINARY_DIR}/tests/runs/" meow_at)
  if(NOT meow_at EQUAL 0)
    message(FATAL_ERROR "CPACK_MEOW_UNGATED_SUITE_CHECK is for the suite's own package checks, "
                        "which package into ${CPACK_MEOW_BINARY_DIR}/tests/runs/ alone: leave it "
                        "out to package this build.")
  endif()
  set(meow_ungated TRUE)
endif()

# The shipping name is a static Release build's, from sources that git says
# are the commit's where the tree is a checkout (an export is taken as it
# is); any other archive is ...-custom, and cpack says why.
include(${CMAKE_CURRENT_LIST_DIR}/Git.cmake)
string(TOUPPER "${meow_config}" meow_upper)
set(CPACK_PACKAGE_FILE_NAME meow-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
set(meow_custom "")
if(NOT CPACK_MEOW_STATIC OR NOT meow_upper STREQUAL "RELEASE")
  set(meow_custom "only a Release build linked statically (MEOW_STATIC), as the release preset "
                  "makes, takes the shipping name")
elseif(NOT meow_ungated AND EXISTS "${CPACK_MEOW_SOURCE_DIR}/.git")
  if(MEOW_GIT)
    meow_run_git("${CPACK_MEOW_SOURCE_DIR}" meow_changed --no-optional-locks status --porcelain
                 --untracked-files=no)
  endif()
  if(NOT MEOW_GIT)
    set(meow_custom "git was not found, so nothing says whether the sources are the commit's")
  elseif(NOT meow_changed_STATUS STREQUAL "0")
    string(REGEX MATCH "[^\n]+" meow_said "${meow_changed_ERROR}")
    set(meow_custom "git cannot say whether the sources are the commit's: ${meow_said}")
  elseif(NOT meow_changed STREQUAL "")
    # Each line of git's is "XY <path>", a staged change too.
    string(REGEX REPLACE "(^|\n)...([^\n]*)" "\\1\\2" meow_changed "${meow_changed}")
    string(REPLACE "\n" ", " meow_changed "${meow_changed}")
    set(meow_custom "the sources are not the commit's (changed: ${meow_changed})")
  endif()
endif()
if(meow_custom)
  string(APPEND CPACK_PACKAGE_FILE_NAME -custom)
  message(STATUS "${CPACK_PACKAGE_FILE_NAME}: ${meow_custom}")
endif()

# An earlier archive of this name goes now, with its checksum, before anything
# can fail: a cpack that fails never leaves an older archive that verifies.
foreach(meow_suffix .tar.gz .zip)
  meow_remove("${meow_output}/${CPACK_PACKAGE_FILE_NAME}${meow_suffix}"
              "${meow_output}/${CPACK_PACKAGE_FILE_NAME}${meow_suffix}.sha256")
endforeach()

# One format for each platform, with the latest time it holds: a ustar
# header's 11 octal digits, a zip's signed 32-bit extended timestamp.
if(NOT CPACK_GENERATOR STREQUAL CPACK_MEOW_GENERATOR)
  message(FATAL_ERROR "meow's package for ${CPACK_SYSTEM_NAME} is made by the "
                      "${CPACK_MEOW_GENERATOR} generator, and no other: leave out cpack -G "
                      "${CPACK_GENERATOR}.")
endif()
set(meow_latest 2147483647)
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(meow_latest 8589934591)
endif()
if(NOT CPACK_SYSTEM_NAME MATCHES "^(linux-x86_64|linux-s390x|windows-x86_64)$")
  message(FATAL_ERROR "meow has packages for linux-x86_64, linux-s390x and windows-x86_64, and "
                      "none for ${CPACK_SYSTEM_NAME}, so cpack makes nothing here. To install meow "
                      "on this machine, use cmake --install (README.md, \"Install and uninstall\").")
endif()

# The program is brought up to date first, with any generator.
if(NOT meow_ungated)
  set(meow_build "${CMAKE_COMMAND}" --build "${CPACK_MEOW_BINARY_DIR}" --target meow)
  if(NOT meow_config STREQUAL "")
    list(APPEND meow_build --config "${meow_config}")
  endif()
  execute_process(COMMAND ${meow_build} RESULT_VARIABLE meow_status OUTPUT_VARIABLE meow_log
                  ERROR_VARIABLE meow_log)
  if(NOT meow_status STREQUAL "0")
    message(FATAL_ERROR "cpack builds meow before it packages it, and the build failed:\n${meow_log}\n"
                        "Mend what the build says, then package again.")
  endif()
endif()

# The shipping archive is the very archive that the last whole suite run in
# this tree checked (package/archive), as ctest's record shows it
# (SuiteRecord.cmake): PackageFinish.cmake compares the two.
set(CPACK_MEOW_CHECKED "")
if(NOT meow_custom AND NOT meow_ungated)
  include(${CMAKE_CURRENT_LIST_DIR}/SuiteRecord.cmake)
  meow_untested_fault("${CPACK_MEOW_BINARY_DIR}" "${meow_config}" "${CPACK_MEOW_SKIPS}"
                      "${CPACK_MEOW_CTEST}" meow_fault)
  if(meow_fault)
    message(FATAL_ERROR "${CPACK_PACKAGE_FILE_NAME} is made only as the archive that the whole "
                        "suite checked in this build tree, and ${meow_fault}.")
  endif()
  set(CPACK_MEOW_CHECKED "${meow_fault_ARCHIVE}")
endif()

# The time, as reproducible-builds.org has it: SOURCE_DATE_EPOCH; else the
# commit's, from the tree's own repository; else the newest source file's,
# which git archive sets to the commit's time.
set(meow_time "")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(meow_time "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT meow_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds, not '${meow_time}'")
  endif()
  set(meow_from "SOURCE_DATE_EPOCH")
elseif(NOT EXISTS "${CPACK_MEOW_SOURCE_DIR}/.git")
  set(meow_why "the source tree is not a git repository of its own")
elseif(NOT MEOW_GIT)
  set(meow_why "git was not found")
else()
  meow_run_git("${CPACK_MEOW_SOURCE_DIR}" meow_time log -1 --no-show-signature --format=%ct)
  set(meow_from "the commit")
  if(NOT meow_time_STATUS STREQUAL "0" OR NOT meow_time MATCHES "^[0-9]+$")
    set(meow_why "git read no commit time")
    set(meow_time "")
  endif()
endif()
if(meow_time STREQUAL "")
  # The tree's path is taken literally: a [, ], * or ? in it is no pattern.
  string(REGEX REPLACE "([[*?])" "[\\1]" meow_tree "${CPACK_MEOW_SOURCE_DIR}")
  file(GLOB meow_files LIST_DIRECTORIES false
       "${meow_tree}/main.cpp" "${meow_tree}/CMakeLists.txt" "${meow_tree}/CMakePresets.json"
       "${meow_tree}/README.md" "${meow_tree}/cmake/*.cmake" "${meow_tree}/cmake/toolchains/*.cmake")
  foreach(meow_file IN LISTS meow_files)
    file(TIMESTAMP "${meow_file}" meow_file_time "%s" UTC)
    if(meow_time STREQUAL "" OR meow_file_time GREATER meow_time)
      set(meow_time ${meow_file_time})
    endif()
  endforeach()
  set(meow_from "the newest source file, since ${meow_why}")
endif()
if(meow_time GREATER meow_latest)
  message(FATAL_ERROR
    "The package's time, ${meow_time} (from ${meow_from}), is later than a ${CPACK_GENERATOR} "
    "archive can hold (${meow_latest}): set SOURCE_DATE_EPOCH to a time from 0 to ${meow_latest}.")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${meow_time})
# string(TIMESTAMP) tells the time SOURCE_DATE_EPOCH names, as a date.
string(TIMESTAMP meow_date "%Y-%m-%d %H:%M:%S UTC" UTC)
message(STATUS "Package entries dated ${meow_date} (${meow_time}), from ${meow_from}")
