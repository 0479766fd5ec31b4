// The image control: a child window showing a 32-bit top-down DIB section, each
// of its pixels a square of the desktop's whole scale (1:1 at 96 dpi). The canvas
// draws straight into the section's memory; after the running handler has
// returned, the changed rectangles alone are copied to the window.
#include "Image.h"

#include <algorithm>
#include <optional>

#include "Exception.h"
#include "Form.h"
#include "ScreenResolution.h"
#include "Win32Screen.h"
#include "Win32Window.h"
#include "Xpm.h"

namespace {

constexpr const wchar_t* kImageClass = L"ZenuvaImage";
// Posted to the image window to send the pending changes to the screen.
constexpr UINT kFlushMessage = WM_APP + 1;

}  // namespace

// The image's window, and GDI as its way to the screen: fills with the DC's own
// brush, copies from the section's memory with BitBlt, or above scale 1 with
// StretchBlt taking the nearest pixel, so that nothing is smoothed.
class ImageWindow final : public NativeWindow, public ScreenOutput {
  public:
    // An image on a form is the scene's, drawn at the desktop's scale; a picture
    // of its own (a sprite, a mask) is never shown.
    ImageWindow(TImage& image, const TCanvas& canvas, HWND parent)
        : NativeWindow(parent ? CreateImageWindow(parent) : nullptr),
          image_(image),
          canvas_(canvas),
          scale_(parent ? DesktopScale() : 1) {}
    ~ImageWindow() override { FreeSurface(); }

    // A surface of the size, all white; none for an empty size.
    void MakeSurface(int32_t width, int32_t height) {
        FreeSurface();
        if (width <= 0 || height <= 0) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down: row 0 first, as the canvas walks it
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        if (!section_) throw Exception("Cannot make a drawing surface");
        bits = static_cast<uint32_t*>(memory);
        memoryDc_ = CreateCompatibleDC(nullptr);
        previousBitmap_ = SelectObject(memoryDc_, section_);
        std::fill(bits, bits + int64_t{width} * height, ToSurfacePixel(clWhite));
    }

    void Present(const DamageTracker& changes) {
        if (!memoryDc_ || !IsWindowVisible(Handle())) return;  // the first paint shows all
        dc_ = GetDC(Handle());
        SetStretchBltMode(dc_, COLORONCOLOR);
        SendChanges(changes, canvas_, *this);
        ReleaseDC(Handle(), dc_);
        dc_ = nullptr;
    }

    // One brush for the whole run: the DC's own, set to the run's colour.
    void FillRun(std::span<const SolidRect> run) override {
        if (run.empty()) return;
        const uint32_t pixel = run.front().Pixel;
        SetDCBrushColor(dc_, RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
        const auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
        for (const SolidRect& s : run) {
            const RECT area{s.Rect.Left * scale_, s.Rect.Top * scale_, s.Rect.Right * scale_,
                            s.Rect.Bottom * scale_};
            FillRect(dc_, &area, brush);
        }
    }
    // The screen copies from the section while the program waits in the call: it
    // never reads the memory later.
    bool Copy(const TRect& r) override {
        const auto width = static_cast<int>(r.Width());
        const auto height = static_cast<int>(r.Height());
        if (scale_ == 1) {
            BitBlt(dc_, r.Left, r.Top, width, height, memoryDc_, r.Left, r.Top, SRCCOPY);
        } else {
            StretchBlt(dc_, r.Left * scale_, r.Top * scale_, width * scale_, height * scale_,
                       memoryDc_, r.Left, r.Top, width, height, SRCCOPY);
        }
        return true;
    }

    int32_t Scale() const { return scale_; }

    uint32_t* bits = nullptr;

  private:
    static HWND CreateImageWindow(HWND parent) {
        RegisterProgramClass(kImageClass, &Procedure);
        return CreateWindowExW(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                               nullptr, Instance(), nullptr);
    }

  public:
    void FreeSurface() {
        if (!memoryDc_) return;
        SelectObject(memoryDc_, previousBitmap_);
        DeleteDC(memoryDc_);
        DeleteObject(section_);
        memoryDc_ = nullptr;
        section_ = nullptr;
        bits = nullptr;
    }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TImage& image_;
    const TCanvas& canvas_;
    HBITMAP section_ = nullptr;
    HDC memoryDc_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    const int32_t scale_;  // device pixels a side of each of the surface's pixels
    HDC dc_ = nullptr;     // the window's, while a flush or a paint runs
    std::optional<POINT> lastPointer_;
};

LRESULT CALLBACK ImageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<ImageWindow*>(NativeWindow::Of(window));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            self->dc_ = BeginPaint(window, &paint);
            SetStretchBltMode(self->dc_, COLORONCOLOR);
            if (self->memoryDc_) {
                // The surface's pixels the exposed area touches, whole.
                const RECT& r = paint.rcPaint;
                const int32_t s = self->scale_;
                const TRect exposed{ScenePixelOf(r.left, s), ScenePixelOf(r.top, s),
                                    ScenePixelOf(r.right - 1, s) + 1,
                                    ScenePixelOf(r.bottom - 1, s) + 1};
                SendCopies({&exposed, 1}, self->canvas_, *self);
            }
            EndPaint(window, &paint);
            self->dc_ = nullptr;
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // every pixel is painted
        case WM_MOUSEMOVE: {
            // The system also reports moves that are none, when a window appears or
            // goes under the pointer: only a change of position is a movement.
            const POINT p{static_cast<int16_t>(LOWORD(lParam)),
                          static_cast<int16_t>(HIWORD(lParam))};
            if (self->lastPointer_ && self->lastPointer_->x == p.x && self->lastPointer_->y == p.y)
                return 0;
            self->lastPointer_ = p;
            TImage& image = self->image_;
            // In the scene's pixels, which the desktop's scale enlarges.
            const int32_t s = self->scale_;
            if (image.OnMouseMove)
                image.OnMouseMove(&image, ShiftState(), ScenePixelOf(p.x, s), ScenePixelOf(p.y, s));
            return 0;
        }
        // A press on the image is the image's own: it has no handler, and the form
        // behind it must not see the press either.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK: return 0;
        case kFlushMessage: self->image_.FlushChanges(); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct TImage::Impl {
    Impl(TImage& self, HWND parent) : window(self, self.canvas_, parent) {}
    ImageWindow window;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;

    // The window's place and size for the surface's, in device pixels.
    void Place() {
        const int32_t s = window.Scale();
        SetWindowPos(window.Handle(), nullptr, left * s, top * s, width * s, height * s,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

TImage::TImage(TForm* owner)
    : TComponent(owner),
      d(std::make_unique<Impl>(*this, owner ? owner->Window().Handle() : nullptr)) {}

TImage::~TImage() = default;

void TImage::SetLeft(int32_t left) {
    d->left = left;
    d->Place();
}
void TImage::SetTop(int32_t top) {
    d->top = top;
    d->Place();
}
void TImage::SetWidth(int32_t width) {
    d->width = width;
    d->Place();
}
void TImage::SetHeight(int32_t height) {
    d->height = height;
    d->Place();
}
int32_t TImage::Left() const { return d->left; }
int32_t TImage::Top() const { return d->top; }
int32_t TImage::Width() const { return d->width; }
int32_t TImage::Height() const { return d->height; }

void TImage::SetVisible(bool visible) {
    visible_ = visible;
    ShowWindow(d->window.Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

bool TImage::HasSurface() const { return d->window.bits != nullptr; }
void TImage::MakeSurface() { d->window.MakeSurface(d->width, d->height); }
void TImage::DropSurface() { d->window.FreeSurface(); }

void TImage::LoadPicture(const char* const* xpm) {
    const XpmPicture picture = ReadXpm(xpm);
    d->width = picture.width;
    d->height = picture.height;
    d->Place();
    d->window.MakeSurface(d->width, d->height);
    if (d->window.bits) std::copy(picture.pixels.begin(), picture.pixels.end(), d->window.bits);
    AttachCanvas();
}

void TImage::AttachCanvas() {
    canvas_.Attach(d->window.bits, d->width, d->height, d->width, &d->window);
    pending_.SetBounds({0, 0, d->width, d->height});
}

void TImage::QueueFlush() {
    if (flushQueued_ || !d->window.Handle()) return;
    flushQueued_ = true;
    PostMessageW(d->window.Handle(), kFlushMessage, 0, 0);
}

void TImage::Present() { d->window.Present(pending_); }
