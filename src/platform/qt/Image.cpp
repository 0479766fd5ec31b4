// The image control on Qt: a widget showing the surface, each of its pixels a
// square of the desktop's scale. Where the display allows, the server copies the
// surface (enlarged, on a scaled desktop) from memory shared with it into the
// widget's own native window; otherwise the toolkit paints it. A host (the
// display module) may show the surface through a way of its own.
#include "Image.h"

#include <QAbstractEventDispatcher>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "DesktopScale.h"
#include "DisplayPlatform.h"
#include "Form.h"
#include "GuiThreadTurns.h"
#include "NativeWindow.h"
#include "PointerMoves.h"
#include "PointerPixel.h"
#include "ScreenResolution.h"
#include "SharedSurface.h"
#include "ShiftState.h"
#include "ToolkitSharedSurface.h"

namespace {

TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

QRect ToQRect(const TRect& r) {
    return {r.Left, r.Top, static_cast<int>(r.Width()), static_cast<int>(r.Height())};
}

// Set to anything but 0, the image is drawn through the toolkit rather than in
// memory shared with the X server: for debugging, and for the tests of that path.
constexpr char kNoSharedMemoryVariable[] = "ZENUVA_NO_SHM";

bool SharedMemoryWanted() {
    const char* value = std::getenv(kNoSharedMemoryVariable);
    return !value || !*value || std::strcmp(value, "0") == 0;
}

// The toolkit's painter as a way to the screen: every change becomes a region
// to repaint, and the paint event draws the surface's memory there.
class PainterOutput final : public ScreenOutput {
  public:
    // Each pixel of the surface takes `scale` x `scale` pixels of the widget,
    // the widget's scale of the moment.
    PainterOutput(QWidget& widget, const int32_t& scale) : widget_(widget), scale_(scale) {}

    void FillWhole(const TRect&, uint32_t) override {
        widget_.update();
        whole_ = true;
    }
    void FillRun(std::span<const SolidRect> run) override {
        if (whole_) return;
        for (const SolidRect& s : run)
            widget_.update(OnWidget(s.Rect));
    }
    bool Copy(const TRect& rect) override {
        if (!whole_) widget_.update(OnWidget(rect));
        return true;
    }
    void Send() override { whole_ = false; }

  private:
    QRect OnWidget(const TRect& rect) const {
        const QRect r = ToQRect(rect);
        return {r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_};
    }

    QWidget& widget_;
    const int32_t& scale_;
    bool whole_ = false;  // the whole widget is to be repainted in this flush
};

class ImageWidget final : public QWidget {
  public:
    // An image on a form is the scene's, drawn at the desktop's scale; a picture
    // of its own (a sprite, a mask) is never shown.
    ImageWidget(TImage& image, const TCanvas& canvas, QWidget* parent)
        : QWidget(parent),
          image_(image),
          canvas_(canvas),
          scaled_(parent != nullptr),
          scale_(scaled_ ? DesktopScale() : 1),
          painter_(*this, scale_) {
        // Moves arrive without a button held; the surface paints every pixel itself.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // A background colour of its own, though it never shows: a new colour of
        // the form then no longer reaches the image, which the toolkit would
        // repaint whole for it (a full-screen copy on every step of the sea).
        QPalette own = palette();
        own.setColor(QPalette::Window, Qt::black);
        setPalette(own);
    }

    // The widget's place and size for the surface's, in its pixels.
    void MoveTo(int32_t left, int32_t top) { move(left * scale_, top * scale_); }
    // A new size is laid out at the desktop's scale of the moment.
    void ResizeToSurface(int32_t width, int32_t height) {
        if (scaled_) scale_ = DesktopScale();
        resize(width * scale_, height * scale_);
    }
    int32_t Scale() const { return scale_; }

    // Makes the surface, all white: in the host's memory when a host shows it,
    // else shared with the X server where it can be (the image then is a window
    // of its own that shows the surface directly), else in memory of our own.
    void MakeSurface(int32_t width, int32_t height, bool shown) {
        if (host_) {
            surface = QImage(reinterpret_cast<uchar*>(host_->MemoryFor(width, height)), width,
                             height, QImage::Format_RGB32);
        } else if (shown && OnX11() && SharedMemoryWanted()) {
            // The window's depth and visual decide whether it can show the surface.
            setAttribute(Qt::WA_NativeWindow);
            shared_ = SharedSurfaceForToolkitWindow(static_cast<uint32_t>(winId()), width, height,
                                                    scale_);
        }
        if (shared_) {
            setAttribute(Qt::WA_PaintOnScreen);
            surface = QImage(reinterpret_cast<uchar*>(shared_->Bits()), width, height,
                             QImage::Format_RGB32);
        } else if (!host_) {
            surface = QImage(width, height, QImage::Format_RGB32);
        }
        surface.fill(Qt::white);
    }

    void DropSurface() {
        shared_.reset();
        surface = QImage();
    }

    // Moves the picture into the host's memory, which it is shown from after.
    void MoveToHost(HostOutput& host) {
        host_ = &host;
        if (surface.isNull()) return;
        canvas_.WriteOut({0, 0, surface.width(), surface.height()});
        const QImage picture = surface.copy();
        DropSurface();
        surface =
            QImage(reinterpret_cast<uchar*>(host.MemoryFor(picture.width(), picture.height())),
                   picture.width(), picture.height(), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(surface.scanLine(y), picture.constScanLine(y),
                        static_cast<size_t>(picture.width()) * sizeof(uint32_t));
    }

    // Whether a flush may run on a thread other than the GUI thread, in its
    // turn: only the shared surface's, which speaks to the X server alone, once
    // its one checked copy has passed (no later copy can fail, so none needs the
    // fall-back to the toolkit, which only the GUI thread may make).
    bool PresentsOffGuiThread() const { return !host_ && shared_ && shared_->CopiesChecked(); }

    // The way to the screen of the surface as it is now.
    ScreenOutput& Output() {
        if (host_) return *host_;
        if (shared_) return *shared_;
        return painter_;
    }

    // Sends the changes to the screen.
    void Present(const DamageTracker& changes) {
        // A window of our own shows everything at its first exposure.
        if (shared_ && !isVisible()) return;
        if (!SendChanges(changes, canvas_, Output())) FallBackToToolkit();
    }

    // Called when the surface has moved to other memory.
    std::function<void()> OnSurfaceMoved;

    QImage surface;

  protected:
    QPaintEngine* paintEngine() const override {
        return shared_ ? nullptr : QWidget::paintEngine();
    }
    void paintEvent(QPaintEvent* event) override {
        if (host_) return;
        if (shared_) {
            std::vector<TRect> exposed;
            for (const QRect& r : event->region())
                exposed.push_back(FromQRect(SurfaceUnder(r)));
            if (!SendCopies(exposed, canvas_, *shared_)) FallBackToToolkit();
            return;
        }
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region()) {
            // Each of the surface's pixels drawn as a square: the painter
            // enlarges without smoothing unless asked to.
            const QRect shown = SurfaceUnder(r);
            canvas_.WriteOut(FromQRect(shown));
            painter.drawImage(QRect(shown.topLeft() * scale_, shown.size() * scale_), surface,
                              shown);
        }
    }
    void enterEvent(QEnterEvent* event) override { moves_.Seen(PointerPixelOf(*event)); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint global = PointerPixelOf(*event);
        if (!moves_.MovedTo(global) || !image_.OnMouseMove) return;
        const QPoint p = ScenePixel(global - mapToGlobal(QPoint(0, 0)));
        image_.OnMouseMove(&image_, ShiftFrom(event->modifiers(), event->buttons()), p.x(), p.y());
    }
    // A press on the image is the image's own: it has no handler, and the form
    // behind it must not see the press either.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

  private:
    // The server cannot show the shared surface: its pixels move to memory of
    // our own and the toolkit paints them from now on, all of them at once.
    void FallBackToToolkit() {
        canvas_.WriteOut({0, 0, surface.width(), surface.height()});
        surface = surface.copy();
        shared_.reset();
        setAttribute(Qt::WA_PaintOnScreen, false);
        OnSurfaceMoved();
        update();
    }

    // The surface's pixels under an area of the widget, on the surface.
    QRect SurfaceUnder(const QRect& onWidget) const {
        return QRect(QPoint(onWidget.x() / scale_, onWidget.y() / scale_),
                     QPoint(onWidget.right() / scale_, onWidget.bottom() / scale_))
            .intersected(surface.rect());
    }

    // The surface's pixel under a point of the widget.
    QPoint ScenePixel(QPoint onWidget) const {
        return {ScenePixelOf(onWidget.x(), scale_), ScenePixelOf(onWidget.y(), scale_)};
    }

    TImage& image_;
    const TCanvas& canvas_;
    const bool scaled_;  // drawn at the desktop's scale, rather than 1:1
    int32_t scale_;
    PointerMoves moves_;
    PainterOutput painter_;
    std::unique_ptr<SharedSurface> shared_;
    HostOutput* host_ = nullptr;
};

}  // namespace

struct TImage::Impl {
    Impl(TImage& self, QWidget* parent) : widget(self, self.canvas_, parent) {}
    ImageWidget widget;
    int32_t width = 0;
    int32_t height = 0;
};

TImage::TImage(TForm* owner)
    : TComponent(owner), d(std::make_unique<Impl>(*this, owner ? &WidgetOf(*owner) : nullptr)) {
    d->widget.OnSurfaceMoved = [this] { AttachCanvas(); };
    // A queued flush goes out when the event loop is about to sleep, or wakes
    // without waiting (a caller's processEvents): no handler is running then, and
    // the flush needs no wake-up of its own, as a posted event or a zero timer
    // would (one more pass of the loop on every tick that draws).
    // The widget needs the application, so its event loop is there already.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    const auto flushIfQueued = [this] {
        if (flushQueued_) FlushChanges();
    };
    QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &d->widget, flushIfQueued);
    QObject::connect(loop, &QAbstractEventDispatcher::awake, &d->widget, flushIfQueued);
    // A handler that ran in another thread's turn (the timer's) flushes at the
    // turn's end where that thread may; else the event loop wakes to flush.
    GuiThreadTurns::AtTurnEnd(this, [this, loop] {
        if (!flushQueued_) return;
        if (d->widget.PresentsOffGuiThread())
            FlushChanges();
        else
            loop->wakeUp();
    });
}

TImage::~TImage() { GuiThreadTurns::RemoveTurnEnd(this); }

void TImage::SetLeft(int32_t left) { d->widget.MoveTo(left, Top()); }
void TImage::SetTop(int32_t top) { d->widget.MoveTo(Left(), top); }
void TImage::SetWidth(int32_t width) {
    d->width = width;
    d->widget.ResizeToSurface(d->width, d->height);
}
void TImage::SetHeight(int32_t height) {
    d->height = height;
    d->widget.ResizeToSurface(d->width, d->height);
}
int32_t TImage::Left() const { return d->widget.x() / d->widget.Scale(); }
int32_t TImage::Top() const { return d->widget.y() / d->widget.Scale(); }
int32_t TImage::Width() const { return d->width; }
int32_t TImage::Height() const { return d->height; }
void TImage::SetVisible(bool visible) {
    visible_ = visible;
    d->widget.setVisible(visible);
}

bool TImage::HasSurface() const { return !d->widget.surface.isNull(); }
void TImage::MakeSurface() { d->widget.MakeSurface(d->width, d->height, visible_); }
void TImage::DropSurface() { d->widget.DropSurface(); }

void TImage::LoadPicture(const char* const* xpm) {
    QImage picture(xpm);
    d->widget.surface = picture.convertToFormat(QImage::Format_RGB32);
    d->width = d->widget.surface.width();
    d->height = d->widget.surface.height();
    d->widget.ResizeToSurface(d->width, d->height);
    AttachCanvas();
}

void TImage::ShowThrough(HostOutput& output) {
    d->widget.MoveToHost(output);
    AttachCanvas();
    Invalidate();
}

void TImage::AttachCanvas() {
    QImage& surface = d->widget.surface;
    canvas_.Attach(reinterpret_cast<uint32_t*>(surface.bits()), surface.width(), surface.height(),
                   surface.bytesPerLine() / 4, &d->widget.Output());
    pending_.SetBounds({0, 0, surface.width(), surface.height()});
}

void TImage::QueueFlush() { flushQueued_ = true; }

void TImage::Present() { d->widget.Present(pending_); }
