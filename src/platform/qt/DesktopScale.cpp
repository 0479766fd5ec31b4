// The scale from the screen's logical resolution, which Qt reads from Xft.dpi on
// X11 even with its own scaling off.
#include "DesktopScale.h"

#include <QGuiApplication>
#include <QScreen>

#include "DisplayPlatform.h"
#include "Screen.h"
#include "ScreenResolution.h"

int32_t ScenePixelOf(int32_t devicePixel, int32_t scale) {
    const int32_t quotient = devicePixel / scale;
    return devicePixel % scale < 0 ? quotient - 1 : quotient;
}

int32_t DesktopScale() {
    if (!qGuiApp || OnWayland() || Screen->SizeSet()) return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const double dpi = screen->logicalDotsPerInch();
    const auto scale = static_cast<int32_t>(dpi / kDefaultPixelsPerInch + 0.5);
    return scale > 1 ? scale : 1;
}
