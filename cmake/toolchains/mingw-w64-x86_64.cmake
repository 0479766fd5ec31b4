# Cross-compiling for 64-bit Windows with MinGW-w64:
#   cmake --preset windows-x64 && cmake --build --preset windows-x64
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZENUVA_MINGW_TARGET x86_64-w64-mingw32)
set(ZENUVA_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
