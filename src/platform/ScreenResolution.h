// The screen's resolution in pixels per inch, and lengths laid out at one
// resolution brought to another, as forms scale their designed layout.
#pragma once

#include <cstdint>

// The resolution assumed where there is no screen to ask.
constexpr int32_t kDefaultPixelsPerInch = 96;

// The primary screen's logical resolution, as its fonts are sized for;
// kDefaultPixelsPerInch when there is no screen.
int32_t ScreenPixelsPerInch();

// length * to / from, rounded to the nearest pixel, halves away from zero.
constexpr int32_t ScaleLength(int32_t length, int32_t to, int32_t from) {
    if (from == 0) return length;
    const int64_t scaled = int64_t{length} * to;
    const int64_t half = from / 2;
    // Integer rounding, so that a length scales the same on every machine.
    return static_cast<int32_t>(scaled >= 0 ? (scaled + half) / from : (scaled - half) / from);
}
