# meow_run_git(<source tree> <out> <git argument>...)
#
# Runs git on the source tree's own repository alone: every variable git
# names as a repository's own (GIT_DIR, GIT_COMMON_DIR, GIT_OBJECT_DIRECTORY,
# ..., a git hook's, say) is unset, and git looks no higher than the tree, as
# an empty or broken .git would have it do. In the C locale, git's messages
# read the same everywhere. Sets <out>, <out>_STATUS and <out>_ERROR; MEOW_GIT
# is the git found, or false.
include_guard(GLOBAL)
find_program(MEOW_GIT NAMES git NO_CACHE)
function(meow_run_git tree out)
  execute_process(COMMAND "${MEOW_GIT}" rev-parse --local-env-vars OUTPUT_VARIABLE locals ERROR_QUIET)
  string(REGEX MATCHALL "[A-Za-z0-9_]+" locals "${locals}")
  list(TRANSFORM locals PREPEND --unset=)
  file(REAL_PATH "${tree}/.." above)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${locals} "GIT_CEILING_DIRECTORIES=${above}"
                          LC_ALL=C "${MEOW_GIT}" ${ARGN}
                  WORKING_DIRECTORY "${tree}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE error
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  set(${out} "${output}" PARENT_SCOPE)
  set(${out}_STATUS "${status}" PARENT_SCOPE)
  set(${out}_ERROR "${error}" PARENT_SCOPE)
endfunction()
