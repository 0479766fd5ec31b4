// The screen's resolution from the toolkit, and integer scaling of lengths.
#include "ScreenResolution.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int32_t ScreenPixelsPerInch() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return 96;
    return static_cast<int32_t>(std::lround(screen->logicalDotsPerInch()));
}

int32_t ScaleLength(int32_t length, int32_t to, int32_t from) {
    if (from == 0) return length;
    const int64_t scaled = int64_t{length} * to;
    const int64_t half = from / 2;
    // Integer rounding, so that a length scales the same on every machine.
    return static_cast<int32_t>(scaled >= 0 ? (scaled + half) / from : (scaled - half) / from);
}
