// The screen's resolution from the toolkit.
#include "ScreenResolution.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

// Rounds the primary screen's logical DPI to the nearest integer; without an application or a
// screen, kDefaultPixelsPerInch stands in.
int32_t ScreenPixelsPerInch() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return kDefaultPixelsPerInch;
    return static_cast<int32_t>(std::lround(screen->logicalDotsPerInch()));
}
