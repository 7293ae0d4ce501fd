# The steps of the GitHub windows job, one list for both of its legs, run
# from the source tree by the CMake that the leg finds first on PATH:
#
#   cmake [-DINDENT=<indent>] [-DCONFIG_DIR=<directory>/] -P .ci/windows.cmake
#
# The leg sets the generator (CMAKE_GENERATOR, else Visual Studio's), the
# compiler's environment, INDENT (MSBuild's before each line of a command's
# output) and CONFIG_DIR (where a multi-config generator puts programs). The
# steps: the README's run workflow, its output holding the Windows golden
# report; the test workflow, skipping only what tests/skips.txt declares for
# 'windows'; the package workflow, and its .zip checked; a second build
# tree, whose meow.exe is the same bytes.
cmake_minimum_required(VERSION 3.25)
get_filename_component(top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(golden "${top}/tests/report-windows.txt")

# Runs one command, by default in the source tree, after the line that names
# it; a command that fails ends the job.
function(step)
  execute_process(WORKING_DIRECTORY "${top}" ${ARGN} COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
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
             -P "${top}/tests/check_archive.cmake" WORKING_DIRECTORY "${top}/build/release")

step(COMMAND ${CMAKE_COMMAND} --preset release -B "${top}/build/again")
step(COMMAND ${CMAKE_COMMAND} --build "${top}/build/again" --config Release)
step(COMMAND ${CMAKE_COMMAND} -E compare_files "${top}/build/release/${CONFIG_DIR}meow.exe"
             "${top}/build/again/${CONFIG_DIR}meow.exe")
