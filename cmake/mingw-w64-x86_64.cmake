# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# Programs are linked statically, so that they run with no extra DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DUNEFOLD_MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX thread model gives the full standard library (std::thread and friends).
find_program(CMAKE_CXX_COMPILER NAMES ${DUNEFOLD_MINGW_PREFIX}-g++-posix ${DUNEFOLD_MINGW_PREFIX}-g++
             REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${DUNEFOLD_MINGW_PREFIX}-gcc-posix ${DUNEFOLD_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${DUNEFOLD_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUNEFOLD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and the programs they start run under Wine on a Linux build machine.
if(NOT CMAKE_HOST_WIN32 AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(DUNEFOLD_WINE NAMES wine wine64)
  if(DUNEFOLD_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DUNEFOLD_WINE})
  endif()
endif()

# GCC 12 reports false -Wrestrict overlaps inside libstdc++'s string code at -O2 and
# above (GCC bug 105329); the warning is kept for every other compiler.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# pkg-config must not hand this build the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${DUNEFOLD_MINGW_PREFIX}/lib/pkgconfig:/usr/${DUNEFOLD_MINGW_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
