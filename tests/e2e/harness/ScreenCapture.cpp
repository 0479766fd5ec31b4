// Screen pixels through XGetImage on the root window, and the pointer's image
// through the XFixes extension.
#include "ScreenCapture.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <bit>
#include <stdexcept>

namespace {

// One channel of a pixel scaled to 8 bits, whatever the visual's masks.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    return bits >= 8 ? static_cast<uint32_t>(value >> (bits - 8))
                     : static_cast<uint32_t>(value * 255 / ((1UL << bits) - 1));
}

}  // namespace

Image TakeScreenshot(const XSession& x) {
    const ScreenSize size = x.Size();
    return TakeScreenshot(x, 0, 0, size.width, size.height);
}

Image TakeScreenshot(const XSession& x, int left, int top, int width, int height) {
    XImage* shot = XGetImage(x.Get(), x.Root(), left, top, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!shot) throw std::runtime_error("XGetImage of the root window failed");
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int px = 0; px < width; ++px) {
            const unsigned long pixel = XGetPixel(shot, px, y);
            image.SetPixel(px, y,
                           Channel(pixel, shot->red_mask) << 16 |
                               Channel(pixel, shot->green_mask) << 8 |
                               Channel(pixel, shot->blue_mask));
        }
    XDestroyImage(shot);
    return image;
}

bool PointerIsBlank(const XSession& x) {
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(x.Get(), &eventBase, &errorBase))
        throw std::runtime_error("the X server has no XFixes extension");
    XFixesCursorImage* cursor = XFixesGetCursorImage(x.Get());
    if (!cursor) throw std::runtime_error("XFixesGetCursorImage failed");
    bool blank = true;
    const size_t count = static_cast<size_t>(cursor->width) * cursor->height;
    // Each pixel is ARGB in the low 32 bits of an unsigned long.
    for (size_t i = 0; i < count && blank; ++i)
        blank = ((cursor->pixels[i] >> 24) & 0xFF) == 0;
    XFree(cursor);
    return blank;
}
