// The screen's size on Qt: the primary screen in device pixels, unless a test
// or the display module set a size of its own.
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
TScreen theScreen;

QSize DeviceSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() * s->devicePixelRatio() : QSize();
}
}  // namespace

TScreen* Screen = &theScreen;

int32_t TScreen::Width() const { return width_ ? width_ : DeviceSize().width(); }
int32_t TScreen::Height() const { return height_ ? height_ : DeviceSize().height(); }

void TScreen::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}
