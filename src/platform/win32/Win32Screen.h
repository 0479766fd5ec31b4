// The desktop's scale on Windows: how many device pixels wide each of the scene's
// pixels is drawn, from the primary monitor's DPI (200 % is 192 dpi).
#pragma once

#include <cstdint>

// The primary monitor's DPI / 96 rounded to the nearest whole number, halves up
// (144 dpi is 2), at least 1; 1 where a test or a host's window set the screen's
// size.
int32_t DesktopScale();
