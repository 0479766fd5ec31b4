// Colours as the scene speaks of them: 0x00BBGGRR, red in the low byte.
// The surface stores 0xffRRGGBB; ToSurfacePixel and FromSurfacePixel are the one
// place where the two layouts meet.
#pragma once

#include <cstdint>

using TColor = uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clTeal = 0x00808000;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
// The system's tooltip background on a classic desktop.
constexpr TColor clInfoBk = 0x00E1FFFF;

#ifdef _WIN32
// The system's RGB, whose COLORREF has the layout of TColor.
#include <windows.h>
#else
constexpr TColor RGB(uint32_t red, uint32_t green, uint32_t blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
#endif
constexpr uint32_t RedOf(TColor c) { return c & 0xFF; }
constexpr uint32_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint32_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

constexpr uint32_t ToSurfacePixel(TColor c) {
    return 0xFF000000u | RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c);
}
constexpr TColor FromSurfacePixel(uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
