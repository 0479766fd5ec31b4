// The screen's size on Qt: the primary screen in the pixels of the scene, unless
// a test or the display module set a size of its own.
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "DesktopScale.h"

namespace {
TScreen theScreen;

// With Qt's own scaling off, a screen's geometry is in device pixels on X11, and
// the scene is drawn at the desktop's scale. On Wayland it is the output's
// logical size, and the windows on it are drawn at the output's scale: either
// way each scene pixel becomes a square of that many device pixels.
QSize SceneSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    // Device pixels left over at the right and bottom edges stay black.
    const int32_t scale = DesktopScale();
    return {s->geometry().width() / scale, s->geometry().height() / scale};
}
}  // namespace

TScreen* Screen = &theScreen;

int32_t TScreen::Width() const { return width_ ? width_ : SceneSize().width(); }
int32_t TScreen::Height() const { return height_ ? height_ : SceneSize().height(); }

void TScreen::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
}
