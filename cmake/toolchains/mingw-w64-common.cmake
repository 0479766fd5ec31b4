# Shared part of the MinGW-w64 toolchains: Debian's cross compilers for the target
# named by ZENUVA_MINGW_TARGET, a fully static link so that the one .scr file is all a
# user needs, and Wine to run the target's programs here (tests through CTest).
set(CMAKE_SYSTEM_NAME Windows)

# The "posix" thread model gives the full C++ threading library; -static links its
# runtime into the program like the rest.
set(CMAKE_C_COMPILER ${ZENUVA_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENUVA_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENUVA_MINGW_TARGET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENUVA_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine runs the target's programs only where its loader for that word size is
# installed: Debian's wine64 for 64-bit programs, wine32 (an i386 package) for 32-bit.
if(EXISTS ${ZENUVA_WINE_LOADER})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/lib/wine-run.sh)
endif()
