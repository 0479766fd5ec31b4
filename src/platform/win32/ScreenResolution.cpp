// The screen's resolution from the system's screen device context.
#include "ScreenResolution.h"

#include <windows.h>

int32_t ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    if (!screen) return kDefaultPixelsPerInch;
    const int32_t perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return perInch > 0 ? perInch : kDefaultPixelsPerInch;
}
