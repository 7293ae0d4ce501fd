# Checks an archive that CPack made, as a user gets it: sha256sum -c accepts
# the checksum file beside it, and unpacked into a fresh directory it holds
# exactly the given files, the README as it is in the source tree and a
# program without a symbol table.
#
#   cmake -DARCHIVE=<archive> -DENTRIES=<files inside it> -DREADME=<README.md>
#         -DPROGRAM=<the program's entry> [-DNM=<nm>] -P check_package.cmake
#
# The archive is unpacked into ./unpacked, made anew each run, where the
# report check then runs the program.

foreach(var ARCHIVE ENTRIES README PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_package.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${ARCHIVE}")
  message(FATAL_ERROR "${ARCHIVE} does not exist: package first (cpack --preset <preset>)")
endif()

set(faults "")

get_filename_component(archive_dir "${ARCHIVE}" DIRECTORY)
get_filename_component(archive_name "${ARCHIVE}" NAME)
execute_process(COMMAND sha256sum -c "${archive_name}.sha256"
                WORKING_DIRECTORY "${archive_dir}"
                OUTPUT_VARIABLE verified ERROR_VARIABLE verified RESULT_VARIABLE status)
if(NOT status STREQUAL "0" OR NOT verified STREQUAL "${archive_name}: OK\n")
  string(APPEND faults "sha256sum -c ${archive_name}.sha256 (status ${status}):\n${verified}\n")
endif()

set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)
file(REMOVE_RECURSE "${unpacked}")
file(ARCHIVE_EXTRACT INPUT "${ARCHIVE}" DESTINATION "${unpacked}")

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${unpacked}" "${unpacked}/*")
list(SORT found)
set(expected ${ENTRIES})
list(SORT expected)
if(NOT found STREQUAL expected)
  string(APPEND faults "the archive holds:\n  ${found}\nexpected exactly:\n  ${expected}\n")
else()
  list(FILTER ENTRIES INCLUDE REGEX "/README\\.md$")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${README}" "${unpacked}/${ENTRIES}"
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    string(APPEND faults "${ENTRIES} differs from ${README}\n")
  endif()
  if(NM)
    execute_process(COMMAND ${NM} "${unpacked}/${PROGRAM}"
                    OUTPUT_VARIABLE symbols ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status STREQUAL "0" OR NOT symbols STREQUAL "")
      string(LENGTH "${symbols}" length)
      string(APPEND faults "${PROGRAM} has a symbol table (${NM}: status ${status}, "
                           "${length} bytes of symbols)\n")
    endif()
  endif()
endif()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
