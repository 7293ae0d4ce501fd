# Configures for 64-bit Windows with the cl stand-in beside this file. Nothing
# is linked: there are no Windows libraries here, so CMake's own compiler checks
# build static libraries (CMAKE_AR names llvm-lib, given on the command line).
# The configure and the build files it writes are what the tests look at.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/cl)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
