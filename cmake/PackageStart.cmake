# Runs as cpack starts each package (CPACK_PROJECT_CONFIG_FILE), before it
# installs anything: it settles the configuration, builds its program, names
# the archive, removes an earlier archive of that name, refuses what cannot
# be meow's package (the shipping archive among them, where the suite did not
# pass on this very program), and fixes the time of every entry and of a
# Windows program's header. What stops here stops cpack before it writes.
cmake_policy(VERSION 3.25)

# A caller's CMAKE_INSTALL_MODE would stage symbolic links instead of files.
unset(ENV{CMAKE_INSTALL_MODE})
# Every entry lies under the archive's top directory, whatever cpack -D says:
# without it, CMake 4.3 also writes the archive into the staged tree.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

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
include(${CMAKE_CURRENT_LIST_DIR}/PackageRules.cmake)

# The package carries the version this tree was configured for, and no other;
# a tree configured before the sources' version changed must be built first.
if(NOT CPACK_PACKAGE_VERSION STREQUAL CPACK_MEOW_VERSION)
  message(FATAL_ERROR "This build tree makes the package of meow ${CPACK_MEOW_VERSION}, the "
                      "version project() names: cpack -D CPACK_PACKAGE_VERSION="
                      "${CPACK_PACKAGE_VERSION} is not supported.")
endif()
file(STRINGS "${CPACK_MEOW_SOURCE_DIR}/CMakeLists.txt" meow_project REGEX "^project\\(meow VERSION ")
string(REGEX REPLACE "^project\\(meow VERSION ([^ )]+).*" "\\1" meow_version "${meow_project}")
if(NOT meow_version STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "This build tree was configured for meow ${CPACK_PACKAGE_VERSION}, and its "
                      "sources are now meow ${meow_version}: build it first (cmake --build), then "
                      "run cpack again.")
endif()

if(DEFINED CPACK_OUTPUT_FILE_PREFIX)
  set(meow_output "${CPACK_OUTPUT_FILE_PREFIX}")
else()
  set(meow_output "${CPACK_PACKAGE_DIRECTORY}")
endif()
# The suite's own package checks package the program under test into its run
# directories: there alone cpack neither builds it first nor asks for a
# passing suite run, and uncommitted sources do not change the name.
string(FIND "${meow_output}/" "${CPACK_MEOW_BINARY_DIR}/tests/runs/" meow_at)
set(meow_suite_check FALSE)
if(CPACK_MEOW_SUITE_CHECK AND meow_at EQUAL 0)
  set(meow_suite_check TRUE)
endif()

# The program is brought up to date first, with any generator.
if(NOT meow_suite_check)
  set(meow_build "${CMAKE_COMMAND}" --build "${CPACK_MEOW_BINARY_DIR}" --target meow)
  if(NOT meow_config STREQUAL "")
    list(APPEND meow_build --config "${meow_config}")
  endif()
  execute_process(COMMAND ${meow_build} RESULT_VARIABLE meow_status OUTPUT_VARIABLE meow_log
                  ERROR_VARIABLE meow_log)
  if(NOT meow_status STREQUAL "0")
    message(FATAL_ERROR "cpack builds meow before it packages it, and the build failed:\n${meow_log}")
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Git.cmake)

# A tracked file that differs from the commit names the archive ...-custom,
# and cpack says why; a tree that is no checkout of its own (an export) is
# taken as it is.
meow_package_name("${CPACK_MEOW_STATIC}" "${meow_config}" ${CPACK_PACKAGE_VERSION}
                  ${CPACK_SYSTEM_NAME} CPACK_PACKAGE_FILE_NAME)
if(CPACK_PACKAGE_FILE_NAME_SHIPPING AND NOT meow_suite_check AND MEOW_GIT
   AND EXISTS "${CPACK_MEOW_SOURCE_DIR}/.git")
  meow_run_git("${CPACK_MEOW_SOURCE_DIR}" meow_changed --no-optional-locks status --porcelain --untracked-files=no)
  if(meow_changed_STATUS STREQUAL "0" AND NOT meow_changed STREQUAL "")
    # Each line of git's is "XY <path>".
    string(REGEX MATCHALL "[^\n]+" meow_lines "${meow_changed}")
    set(meow_changed "")
    foreach(meow_line IN LISTS meow_lines)
      string(SUBSTRING "${meow_line}" 3 -1 meow_line)
      list(APPEND meow_changed "${meow_line}")
    endforeach()
    list(JOIN meow_changed ", " meow_changed)
    string(APPEND CPACK_PACKAGE_FILE_NAME -custom)
    set(CPACK_PACKAGE_FILE_NAME_SHIPPING FALSE)
    message(STATUS "${CPACK_PACKAGE_FILE_NAME}: the sources are not those of the commit, so the "
                   "archive takes the -custom name. Changed: ${meow_changed}")
  endif()
endif()
set(CPACK_MEOW_SHIPPING ${CPACK_PACKAGE_FILE_NAME_SHIPPING})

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
                      "${CPACK_MEOW_GENERATOR} generator, and no other: cpack -G "
                      "${CPACK_GENERATOR} is not supported.")
endif()
set(meow_latest 2147483647)
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(meow_latest 8589934591)
endif()

meow_package_promise("${CPACK_MEOW_README}" "${CPACK_SYSTEM_NAME}" "${CPACK_MEOW_MSVC}" meow_layout)
if(NOT meow_layout_ERROR STREQUAL "")
  message(FATAL_ERROR "${meow_layout_ERROR}")
elseif(meow_layout_PROGRAM STREQUAL "")
  message(FATAL_ERROR "meow has no package for ${CPACK_SYSTEM_NAME} (README.md's table of "
                      "archives lists those it has), so cpack makes nothing here. To install meow "
                      "on this machine, use cmake --install (README.md, \"Install and uninstall\").")
endif()
meow_install_directories_fault("${CPACK_MEOW_BINDIR}" "${CPACK_MEOW_DOCDIR}"
                               "${meow_layout_PROGRAM}" "${meow_layout_README}" meow_fault)
if(meow_fault)
  message(FATAL_ERROR "${meow_fault}")
endif()

# The shipping archive holds only a program that passed the whole suite in
# this tree, as ctest's record of the last run shows (SuiteRecord.cmake).
if(CPACK_MEOW_SHIPPING AND NOT meow_suite_check)
  include(${CMAKE_CURRENT_LIST_DIR}/SuiteRecord.cmake)
  file(READ "${CPACK_MEOW_BINARY_DIR}/CMakeFiles/meow-program-${meow_config}.txt" meow_program)
  meow_untested_fault("${CPACK_MEOW_BINARY_DIR}" "${meow_config}" "${CPACK_MEOW_SKIPS}"
                      "${meow_program}" "${CPACK_MEOW_CTEST}" meow_fault)
  if(meow_fault)
    message(FATAL_ERROR "${CPACK_PACKAGE_FILE_NAME} is made only of a program that passed the whole "
                        "suite in this build tree, and ${meow_fault}. Run the suite, then cpack: "
                        "the package workflow does both (cmake --workflow --preset package, or "
                        "mingw-wine), or run ctest --preset release, or ctest --output-junit "
                        "junit.xml in this tree, before cpack.")
  endif()
endif()

# The time, as reproducible-builds.org has it: SOURCE_DATE_EPOCH; else the
# commit's, from the tree's own repository; else the newest source file's,
# which git archive sets to the commit's time.
set(meow_time "")
set(meow_git_failed "")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(meow_time "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT meow_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds, not '${meow_time}'")
  endif()
  set(meow_from "SOURCE_DATE_EPOCH")
else()
  if(NOT EXISTS "${CPACK_MEOW_SOURCE_DIR}/.git")
    set(meow_why "the source tree is not a git repository of its own")
  elseif(NOT MEOW_GIT)
    set(meow_why "git was not found")
  else()
    meow_run_git("${CPACK_MEOW_SOURCE_DIR}" meow_time log -1 --no-show-signature --format=%ct)
    if(meow_time_STATUS STREQUAL "0" AND meow_time MATCHES "^[0-9]+$")
      set(meow_from "the commit")
    else()
      set(meow_why "git read no commit time")
      set(meow_git_failed "status ${meow_time_STATUS}: ${meow_time_ERROR}\n${meow_time}")
      set(meow_time "")
    endif()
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
  if(NOT meow_git_failed STREQUAL "")
    # Trusting another user's tree, or mending a repository, is the caller's.
    string(STRIP "${meow_git_failed}" meow_git_failed)
    message(WARNING
      "git could not read the commit's time from ${CPACK_MEOW_SOURCE_DIR} (${meow_git_failed})\n"
      "So this archive is dated from the newest source file, ${meow_time}, and will match "
      "no other build of this commit. To date it from the commit, give cpack the commit's "
      "time as git reads it where it can (SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)), or "
      "mend what git says above: if it refuses another user's tree that you trust, tell git "
      "so yourself, as it says.")
  endif()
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
