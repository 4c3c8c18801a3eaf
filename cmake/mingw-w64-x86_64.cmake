# Cross-builds durvo2.exe for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64). Everything is linked statically, so that the .exe
# runs on a plain Windows without extra DLLs. Tests run under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# The static libraries of tools/build_windows_deps.sh are a root of their
# own: only a root's paths are searched.
if(DURVO_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${DURVO_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the test programs through wine.
find_program(DURVO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT DURVO_WINE)
  find_program(DURVO_WINE NAMES wine64 wine)
endif()
if(DURVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DURVO_WINE})
endif()
