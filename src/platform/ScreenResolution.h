// The screen's resolution in pixels per inch, and lengths laid out at one
// resolution brought to another, as forms scale their designed layout.
#pragma once

#include <cstdint>

// The primary screen's logical resolution, as its fonts are sized for; 96 when
// there is no screen.
int32_t ScreenPixelsPerInch();

// length * to / from, rounded to the nearest pixel, halves away from zero.
int32_t ScaleLength(int32_t length, int32_t to, int32_t from);
