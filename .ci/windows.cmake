# The steps of the GitHub windows job, one list for both of its legs, run
# from the source tree by the CMake that the leg finds first on PATH:
#
#   cmake [-DINDENT=<indent>] [-DCONFIG_DIR=<directory>/] -P .ci/windows.cmake
#
# The leg sets what differs between them: the generator (CMAKE_GENERATOR in
# the environment, else CMake's default, Visual Studio's), the compiler's
# environment, INDENT (MSBuild's, two spaces, before each line of a
# command's output) and CONFIG_DIR (where a multi-config generator puts a
# configuration's programs).
#
# 1. The README's run workflow: what it prints, as the build tool passes it
#    on, holds the Windows golden report (tests/check_run_output.cmake).
# 2. The README's test workflow: the suite passes, and skips only what
#    tests/skips.txt declares for the tree 'windows'.
# 3. The package workflow, and the .zip it left, checked as a user gets it.
# 4. A second build tree, whose meow.exe is the same bytes as the first's.
cmake_minimum_required(VERSION 3.25)
get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(golden "${top}/tests/report-windows.txt")

# Runs one command in the source tree, after the line that names it; a
# command that fails ends the job.
function(step)
  cmake_parse_arguments(PARSE_ARGV 0 step "" "OUTPUT_FILE;WORKING_DIRECTORY" "COMMAND")
  list(JOIN step_COMMAND " " shown)
  message(STATUS "windows job: ${shown}")
  set(output "")
  if(step_OUTPUT_FILE)
    set(output OUTPUT_FILE "${step_OUTPUT_FILE}")
  endif()
  if(NOT step_WORKING_DIRECTORY)
    set(step_WORKING_DIRECTORY "${top}")
  endif()
  execute_process(COMMAND ${step_COMMAND} ${output} WORKING_DIRECTORY "${step_WORKING_DIRECTORY}"
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "windows job: this step failed (${status}): ${shown}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${top}/build")
step(COMMAND ${CMAKE_COMMAND} --workflow --preset run OUTPUT_FILE "${top}/build/run.out")
step(COMMAND ${CMAKE_COMMAND} -E cat "${top}/build/run.out")
step(COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${top}/build/run.out" "-DEXPECTED=${golden}"
             "-DINDENT=${INDENT}" -P "${top}/tests/check_run_output.cmake")

step(COMMAND ${CMAKE_COMMAND} --workflow --preset test)
step(COMMAND ${CMAKE_COMMAND} "-DRECORD=${top}/build/release/junit.xml" -DTREE=windows
             -P "${top}/tests/check_skips.cmake")

step(COMMAND ${CMAKE_COMMAND} --workflow --preset package)
file(GLOB zip "${top}/build/release/meow-*-windows-x86_64.zip")
if(NOT zip)
  message(FATAL_ERROR "windows job: the package workflow left no .zip in build/release")
endif()
step(COMMAND ${CMAKE_COMMAND} "-DARCHIVE=${zip}" "-DEXPECTED=${golden}"
             -P "${top}/tests/check_download.cmake" WORKING_DIRECTORY "${top}/build/release")

step(COMMAND ${CMAKE_COMMAND} --preset release -B "${top}/build/again")
step(COMMAND ${CMAKE_COMMAND} --build "${top}/build/again" --config Release)
step(COMMAND ${CMAKE_COMMAND} -E compare_files "${top}/build/release/${CONFIG_DIR}meow.exe"
             "${top}/build/again/${CONFIG_DIR}meow.exe")
