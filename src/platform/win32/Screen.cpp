// The primary screen's size in the scene's pixels: the process is DPI-aware, so
// the system reports device pixels, and the scene is those divided by the
// desktop's whole scale. Device pixels left over at the right and bottom edges
// stay black.
#include "Screen.h"

#include <windows.h>

#include "ScreenResolution.h"
#include "Win32Screen.h"

namespace {
TScreen theScreen;
}  // namespace

TScreen* Screen = &theScreen;

// The system DPI, which the screen's device context reports to a DPI-aware
// process whatever its per-monitor awareness: the primary monitor's at sign-in.
int32_t DesktopScale() { return Screen->SizeSet() ? 1 : ScaleOfResolution(ScreenPixelsPerInch()); }

int32_t TScreen::Width() const {
    return width_ ? width_ : GetSystemMetrics(SM_CXSCREEN) / DesktopScale();
}
int32_t TScreen::Height() const {
    return height_ ? height_ : GetSystemMetrics(SM_CYSCREEN) / DesktopScale();
}

void TScreen::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}
