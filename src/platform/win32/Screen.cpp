// The primary screen's size from the system, in device pixels: the process is
// DPI-aware, so the system does not scale it.
#include "Screen.h"

#include <windows.h>

namespace {
TScreen theScreen;
}

TScreen* Screen = &theScreen;

int32_t TScreen::Width() const { return width_ ? width_ : GetSystemMetrics(SM_CXSCREEN); }
int32_t TScreen::Height() const { return height_ ? height_ : GetSystemMetrics(SM_CYSCREEN); }

void TScreen::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}
