# A 32-bit x86 MinGW-w64 toolchain, for the configure test that meow must
# refuse; the compiler is given on the command line.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
