/*
 * Finds out how an X window lays out its pixels and turns 0x00RRGGBB colours into that layout.
 * FormatOf fills a PixelFormat from the connection's setup data, or says why the window cannot be
 * drawn. With that format, Convert makes a pixel value, Store writes it into a row in the server's
 * byte order, and RowBytes gives the length of a row.
 */
#include "PixelFormat.h"

#include <xcb/xcb.h>

#include <bit>

namespace {

// An 8-bit channel scaled into the bits of a mask.
uint32_t Channel(uint32_t value8, uint32_t mask) {
    // std::countr_zero would give 32 for an empty mask, and shifting by that is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Narrow channels lose their low bits and wide ones gain zeros: for the mask 0xF800, 0xFF
    // becomes 0x1F and then 0xF800, while ten bits turn 0xFF into 0x3FC.
    const uint32_t scaled = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

bool PixelFormat::IsNativeRgb() const {
    return bitsPerPixel == 32 && !mostSignificantFirst && redMask == 0xFF0000 &&
           greenMask == 0xFF00 && blueMask == 0xFF;
}

uint32_t PixelFormat::Convert(uint32_t rgb) const {
    // Shifting a 32-bit value by 32 is undefined, so full depth has its own case. At depth 32 with
    // 8-bit colour masks, others is 0xFF000000; at depth 24 it is 0.
    const uint32_t depthBits = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    const uint32_t others = depthBits & ~(redMask | greenMask | blueMask);
    return Channel((rgb >> 16) & 0xFF, redMask) | Channel((rgb >> 8) & 0xFF, greenMask) |
           Channel(rgb & 0xFF, blueMask) | others;
}

uint32_t PixelFormat::RowBytes(uint32_t pixels) const {
    const uint32_t bits = pixels * bitsPerPixel;
    // Rounds up to whole padding units: three 16-bit pixels are 48 bits, padded to 64 with a
    // scanlinePad of 32, so 8 bytes.
    return (bits + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
}

void PixelFormat::Store(uint8_t* row, uint32_t x, uint32_t pixel) const {
    const uint32_t bytes = bitsPerPixel / 8;
    uint8_t* place = row + x * bytes;
    for (uint32_t i = 0; i < bytes; ++i) {
        // The 16-bit pixel 0x1234 is stored as 12 34 with the most significant byte first, else as
        // 34 12.
        const uint32_t shift = 8 * (mostSignificantFirst ? bytes - 1 - i : i);
        place[i] = static_cast<uint8_t>(pixel >> shift);
    }
}

WindowFormat FormatOf(xcb_connection_t* c, uint8_t depth, uint32_t visualId) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    PixelFormat format;
    format.depth = depth;
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) {
            format.bitsPerPixel = f.data->bits_per_pixel;
            format.scanlinePad = f.data->scanline_pad;
        }
    // A depth the server does not list leaves bitsPerPixel at 0 and is refused here too.
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32)
        return {{}, "pixels of " + std::to_string(format.bitsPerPixel) + " bits"};

    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visualId) continue;
                if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
                    v.data->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)
                    return {{}, "a visual without direct red, green and blue"};
                format.redMask = v.data->red_mask;
                format.greenMask = v.data->green_mask;
                format.blueMask = v.data->blue_mask;
                return {format, {}};
            }
    return {{}, "an unknown visual"};
}
