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

// The desktop's whole scale at a resolution: how many device pixels wide each of
// the scene's pixels is drawn. pixelsPerInch / 96 rounded to the nearest whole
// number, halves up (144 dpi, a desktop at 150 %, is 2), at least 1.
constexpr int32_t ScaleOfResolution(int32_t pixelsPerInch) {
    const int32_t scale = (pixelsPerInch + kDefaultPixelsPerInch / 2) / kDefaultPixelsPerInch;
    return scale > 1 ? scale : 1;
}

// The scene pixel a device pixel lies in, counted from the same origin: the
// division rounds down, left of and above the origin too (a held pointer there).
constexpr int32_t ScenePixelOf(int32_t devicePixel, int32_t scale) {
    const int32_t quotient = devicePixel / scale;
    return devicePixel % scale < 0 ? quotient - 1 : quotient;
}
