// How a window stores a pixel: its depth, bits per pixel, byte order and the
// red, green and blue masks of its visual, and the conversion of the scene's
// 0x00RRGGBB pixels into that layout for a window that is not 24-bit RGB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

struct PixelFormat {
    uint8_t depth = 0;
    uint8_t bitsPerPixel = 0;
    uint8_t scanlinePad = 32;  // bits a row is padded to
    bool mostSignificantFirst = false;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    // 32 bits a pixel holding 0x00RRGGBB as it stands, least significant byte first.
    bool IsNativeRgb() const;
    // The window's pixel for a 0x00RRGGBB colour; bits outside the three masks
    // (an alpha channel) are set, so the pixel is opaque.
    uint32_t Convert(uint32_t rgb) const;
    // Bytes of one stored row of that many pixels, padding included.
    uint32_t RowBytes(uint32_t pixels) const;
    // Stores a pixel value at the place of pixel x of a row.
    void Store(uint8_t* row, uint32_t x, uint32_t pixel) const;
};

// The format of a window of that depth and visual on the connection's display; or
// the reason it cannot be drawn (a colour-mapped or grey visual, an odd bit count).
struct WindowFormat {
    std::optional<PixelFormat> format;
    std::string problem;
};
WindowFormat FormatOf(xcb_connection_t* connection, uint8_t depth, uint32_t visualId);
