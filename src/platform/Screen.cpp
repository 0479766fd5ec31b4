/*
 * Asks the toolkit for the primary screen's size on each call, unless a non-zero override is held
 * for that dimension.
 */
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen theScreen;

QSize DeviceSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, both dimensions read -1, not 0.
    return s ? s->geometry().size() * s->devicePixelRatio() : QSize();
}
}  // namespace

TScreen* Screen = &theScreen;

int32_t TScreen::Width() const { return testWidth_ ? testWidth_ : DeviceSize().width(); }
int32_t TScreen::Height() const { return testHeight_ ? testHeight_ : DeviceSize().height(); }

void TScreen::SetSizeForTesting(int32_t width, int32_t height) {
    testWidth_ = width;
    testHeight_ = height;
}
