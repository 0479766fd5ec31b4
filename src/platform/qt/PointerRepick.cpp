// The transparent pixel is a child window (a Wayland subsurface) that paints
// nothing, made at the window's first exposure and dropped soon after.
#include "PointerRepick.h"

#include <QEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "DisplayPlatform.h"

namespace {

// Long enough for the compositor to show the pixel and look again; short enough
// that nobody waits on it.
constexpr int kPixelLifetimeMs = 500;

class TransparentPixel final : public QRasterWindow {
  public:
    explicit TransparentPixel(QWindow* parent) : QRasterWindow(parent) {
        QSurfaceFormat withAlpha = format();
        withAlpha.setAlphaBufferSize(8);
        setFormat(withAlpha);
        setGeometry(0, 0, 1, 1);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 1, 1, Qt::transparent);
    }
};

// Waits for the window's first exposure, then shows the pixel for a moment.
class FirstFrameWatch final : public QObject {
  public:
    explicit FirstFrameWatch(QWindow* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Expose || !window_->isExposed()) return false;
        window_->removeEventFilter(this);
        auto* pixel = new TransparentPixel(window_);
        pixel->show();
        QTimer::singleShot(kPixelLifetimeMs, this, [this, pixel] {
            delete pixel;
            deleteLater();
        });
        return false;
    }

  private:
    QWindow* window_;
};

}  // namespace

void RepickPointerAfterFirstFrame(QWidget& window) {
    if (!OnWayland()) return;
    window.winId();
    QWindow* handle = window.windowHandle();
    // Once a window: a form shown again keeps its first frame's watch.
    constexpr const char* kWatched = "zenuvaPointerRepick";
    if (!handle || handle->property(kWatched).toBool()) return;
    handle->setProperty(kWatched, true);
    new FirstFrameWatch(handle);
}
