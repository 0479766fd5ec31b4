#include "Image.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "Form.h"
#include "NativeWindow.h"
#include "SharedSurface.h"
#include "X11Connection.h"

namespace {

TShiftState ShiftFrom(const QMouseEvent& e) {
    TShiftState s = 0;
    if (e.modifiers() & Qt::ShiftModifier) s |= ssShift;
    if (e.modifiers() & Qt::AltModifier) s |= ssAlt;
    if (e.modifiers() & Qt::ControlModifier) s |= ssCtrl;
    if (e.buttons() & Qt::LeftButton) s |= ssLeft;
    if (e.buttons() & Qt::RightButton) s |= ssRight;
    if (e.buttons() & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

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

class ImageWidget final : public QWidget {
  public:
    ImageWidget(TImage& image, const TCanvas& canvas, QWidget* parent)
        : QWidget(parent), image_(image), canvas_(canvas) {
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

    // Makes the surface, shared with the X server where it can be: the image then
    // is a window of its own that shows the surface directly.
    void MakeSurface(int32_t width, int32_t height, bool shown) {
        xcb_connection_t* connection = X11Connection();
        if (shown && connection && SharedMemoryWanted()) {
            // The window's depth and visual decide whether it can show the surface.
            setAttribute(Qt::WA_NativeWindow);
            shared_ =
                SharedSurface::Create(connection, static_cast<uint32_t>(winId()), width, height);
        }
        if (shared_) {
            setAttribute(Qt::WA_PaintOnScreen);
            surface = QImage(reinterpret_cast<uchar*>(shared_->Bits()), width, height,
                             QImage::Format_RGB32);
        } else {
            surface = QImage(width, height, QImage::Format_RGB32);
        }
        surface.fill(Qt::white);
    }

    void DropSurface() {
        shared_.reset();
        surface = QImage();
    }

    // Sends the changes to the screen.
    void Present(const DamageTracker& changes) {
        if (shared_) {
            if (!isVisible()) return;  // the first exposure shows everything
            if (!PresentShared(changes)) FallBackToToolkit();
            return;
        }
        if (changes.Fill()) {
            update();
            return;
        }
        for (const SolidRect& s : changes.Solids())
            update(ToQRect(s.Rect));
        for (const TRect& r : changes.Rects())
            update(ToQRect(r));
    }

    // Returns once the X server has read the surface for what was sent.
    void WaitUntilRead() {
        if (shared_) shared_->WaitUntilRead();
    }

    // Called when the X server may be reading the surface, and when the surface
    // has moved to other memory.
    std::function<void()> OnServerReading;
    std::function<void()> OnSurfaceMoved;

    QImage surface;

  protected:
    QPaintEngine* paintEngine() const override {
        return shared_ ? nullptr : QWidget::paintEngine();
    }
    void paintEvent(QPaintEvent* event) override {
        if (shared_) {
            const auto window = static_cast<uint32_t>(winId());
            for (const QRect& r : event->region())
                if (!PutShared(window, {r.left(), r.top(), r.right() + 1, r.bottom() + 1})) {
                    FallBackToToolkit();
                    return;
                }
            shared_->Flush();
            OnServerReading();
            return;
        }
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region()) {
            canvas_.WriteOut({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
            painter.drawImage(r.topLeft(), surface, r);
        }
    }
    // The toolkit also reports moves that are none: a button pressed where it has
    // not seen the pointer yet comes with a move to that place. Only a change of
    // position is a movement; where the pointer entered counts as seen.
    void enterEvent(QEnterEvent* event) override { lastPointer_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        if (lastPointer_ == p) return;
        lastPointer_ = p;
        if (image_.OnMouseMove) image_.OnMouseMove(&image_, ShiftFrom(*event), p.x(), p.y());
    }
    // A press on the image is the image's own: it has no handler, and the form
    // behind it must not see the press either.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

  private:
    // The fill first, then the solid areas, one request for each run of one
    // value (a blink of fireflies is one), then the copies.
    bool PresentShared(const DamageTracker& changes) {
        const auto window = static_cast<uint32_t>(winId());
        if (changes.Fill()) shared_->Fill(window, {&changes.Bounds(), 1}, *changes.Fill());
        const std::vector<SolidRect>& solids = changes.Solids();
        for (size_t first = 0; first < solids.size();) {
            run_.clear();
            size_t next = first;
            for (; next < solids.size() && solids[next].Pixel == solids[first].Pixel; ++next)
                run_.push_back(solids[next].Rect);
            shared_->Fill(window, run_, solids[first].Pixel);
            first = next;
        }
        for (const TRect& r : changes.Rects())
            if (!PutShared(window, r)) return false;
        shared_->Flush();
        if (!changes.Rects().empty()) OnServerReading();
        return true;
    }

    // The server copies the rectangle from the surface's memory.
    bool PutShared(uint32_t window, const TRect& r) {
        canvas_.WriteOut(r);
        return shared_->Put(window, r);
    }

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

    TImage& image_;
    const TCanvas& canvas_;
    std::optional<QPoint> lastPointer_;
    std::vector<TRect> run_;
    std::unique_ptr<SharedSurface> shared_;
};

}  // namespace

struct TImage::Impl {
    Impl(TImage& self, QWidget* parent) : canvas(self), widget(self, canvas, parent) {}
    TCanvas canvas;
    ImageWidget widget;
    int32_t width = 0;
    int32_t height = 0;
};

TImage::TImage(TForm* owner)
    : TComponent(owner), d(std::make_unique<Impl>(*this, owner ? &WidgetOf(*owner) : nullptr)) {
    d->widget.OnServerReading = [this] { d->canvas.serverReading_ = true; };
    d->widget.OnSurfaceMoved = [this] { AttachCanvas(); };
}

TImage::~TImage() = default;

void TImage::SetLeft(int32_t left) { d->widget.move(left, d->widget.y()); }
void TImage::SetTop(int32_t top) { d->widget.move(d->widget.x(), top); }
void TImage::SetWidth(int32_t width) {
    d->width = width;
    d->widget.resize(width, d->height);
}
void TImage::SetHeight(int32_t height) {
    d->height = height;
    d->widget.resize(d->width, height);
}
int32_t TImage::Left() const { return d->widget.x(); }
int32_t TImage::Top() const { return d->widget.y(); }
int32_t TImage::Width() const { return d->width; }
int32_t TImage::Height() const { return d->height; }
void TImage::SetVisible(bool visible) {
    visible_ = visible;
    d->widget.setVisible(visible);
}

TCanvas& TImage::Canvas() {
    if (d->widget.surface.isNull() && d->width > 0 && d->height > 0) {
        d->widget.MakeSurface(d->width, d->height, visible_);
        AttachCanvas();
    }
    return d->canvas;
}

void TImage::SetSurfaceSize(int32_t width, int32_t height) {
    d->widget.DropSurface();
    d->canvas.Attach(nullptr, 0, 0, 0);
    pending_.Clear();
    SetWidth(width);
    SetHeight(height);
}

void TImage::LoadPicture(const char* const* xpm) {
    QImage picture(xpm);
    d->widget.surface = picture.convertToFormat(QImage::Format_RGB32);
    d->width = d->widget.surface.width();
    d->height = d->widget.surface.height();
    d->widget.resize(d->width, d->height);
    AttachCanvas();
}

void TImage::AttachCanvas() {
    QImage& surface = d->widget.surface;
    d->canvas.Attach(reinterpret_cast<uint32_t*>(surface.bits()), surface.width(), surface.height(),
                     surface.bytesPerLine() / 4);
    pending_.SetBounds({0, 0, surface.width(), surface.height()});
}

void TImage::WaitUntilServerRead() { d->widget.WaitUntilRead(); }

void TImage::QueueFlush() {
    if (!flushQueued_) {
        flushQueued_ = true;
        QTimer::singleShot(0, &d->widget, [this] { FlushChanges(); });
    }
}

void TImage::Present() { d->widget.Present(pending_); }
