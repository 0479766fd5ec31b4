// The scale from the screen's logical resolution, which Qt reads from Xft.dpi on
// X11 even with its own scaling off.
#include "DesktopScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "DisplayPlatform.h"
#include "Screen.h"
#include "ScreenResolution.h"

int32_t DesktopScale() {
    if (!qGuiApp || OnWayland() || Screen->SizeSet()) return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    return ScaleOfResolution(static_cast<int32_t>(std::lround(screen->logicalDotsPerInch())));
}
