# Cross-compiling for 32-bit Windows with MinGW-w64:
#   cmake --preset windows-x86 && cmake --build --preset windows-x86
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZENUVA_MINGW_TARGET i686-w64-mingw32)
set(ZENUVA_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
