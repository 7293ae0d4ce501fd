# What both halves of the package step share (PackageStart.cmake,
# PackageFinish.cmake).
include_guard(GLOBAL)

# meow_remove(<file>...): removes each file, and stops naming the first that
# is still there (file(REMOVE) says nothing of a removal that failed).
function(meow_remove)
  file(REMOVE ${ARGN})
  foreach(file IN LISTS ARGN)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "${file} could not be removed: remove it, then package again.")
    endif()
  endforeach()
endfunction()

# What to do where the shipping archive cannot be made for want of a suite
# run that checked it.
string(CONCAT MEOW_RUN_THE_SUITE "run the whole suite in this build tree (ctest --preset release "
       "or mingw-wine from the source tree, or ctest --output-junit junit.xml in a tree of your "
       "own), then package again")
