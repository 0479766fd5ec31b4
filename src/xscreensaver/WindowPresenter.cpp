#include "WindowPresenter.h"

#include <signal.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;
// Bytes of a PutImage request before its pixels.
constexpr uint32_t kPutImageHeader = 24;

// Signals that end the module are held while a shared segment is being made: an
// end between its creation and its removal mark would leave it behind for good.
class EndSignalsHeld {
  public:
    EndSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGHUP);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

  private:
    sigset_t previous_;
};

}  // namespace

WindowPresenter::WindowPresenter(xcb_connection_t* connection, xcb_window_t window,
                                 const PixelFormat& format, bool useSharedMemory)
    : connection_(connection),
      window_(window),
      format_(format),
      useSharedMemory_(useSharedMemory && format.IsNativeRgb()) {
    gc_ = xcb_generate_id(connection_);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
}

WindowPresenter::~WindowPresenter() {
    shared_.reset();
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

void WindowPresenter::SetSize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (!useSharedMemory_) return;
    shared_.reset();
    EndSignalsHeld held;
    shared_ = SharedSurface::Create(connection_, window_, width, height);
}

void WindowPresenter::Present(const TCanvas& surface, const DamageTracker& changes) {
    if (changes.Fill()) {
        const TRect all = changes.Bounds();
        Fill({&all, 1}, *changes.Fill());
    }
    // Each run of solid areas of one value goes out as one fill.
    const std::vector<SolidRect>& solids = changes.Solids();
    for (size_t first = 0; first < solids.size();) {
        size_t end = first;
        runRects_.clear();
        while (end < solids.size() && solids[end].Pixel == solids[first].Pixel)
            runRects_.push_back(solids[end++].Rect);
        Fill(runRects_, solids[first].Pixel);
        first = end;
    }
    if (shared_ && !changes.Rects().empty()) shared_->WaitUntilRead();
    for (const TRect& r : changes.Rects())
        Put(surface, r);
    Flush();
}

void WindowPresenter::PresentAll(const TCanvas& surface) {
    if (shared_) shared_->WaitUntilRead();
    Put(surface, {0, 0, surface.Width(), surface.Height()});
    Flush();
}

void WindowPresenter::Flush() {
    if (shared_)
        shared_->Flush();
    else
        xcb_flush(connection_);
}

void WindowPresenter::Fill(std::span<const TRect> rects, uint32_t rgb) {
    boxes_.clear();
    for (const TRect& rect : rects) {
        const TRect r = rect.Intersected({0, 0, width_, height_});
        if (r.IsEmpty()) continue;
        boxes_.push_back({static_cast<int16_t>(r.Left), static_cast<int16_t>(r.Top),
                          static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height())});
    }
    if (boxes_.empty()) return;
    const uint32_t foreground = format_.Convert(rgb & kRgbMask);
    xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &foreground);
    xcb_poly_fill_rectangle(connection_, window_, gc_, static_cast<uint32_t>(boxes_.size()),
                            boxes_.data());
}

void WindowPresenter::Put(const TCanvas& surface, const TRect& rect) {
    const TRect r = rect.Intersected(
        {0, 0, std::min(width_, surface.Width()), std::min(height_, surface.Height())});
    if (r.IsEmpty()) return;
    if (!shared_) {
        PutPlain(surface, r);
        return;
    }
    uint32_t* bits = shared_->Bits();
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        std::memcpy(bits + static_cast<size_t>(y) * width_ + r.Left,
                    surface.RowPixels(y, r.Left, r.Right),
                    static_cast<size_t>(r.Width()) * sizeof(uint32_t));
    if (shared_->Put(window_, r)) return;
    // The server refused the shared memory (said once on stderr): plain requests
    // from now on.
    shared_.reset();
    useSharedMemory_ = false;
    PutPlain(surface, r);
}

void WindowPresenter::PutPlain(const TCanvas& surface, const TRect& r) {
    const uint32_t width = static_cast<uint32_t>(r.Width());
    const uint32_t rowBytes = format_.RowBytes(width);
    const uint32_t maxBytes = xcb_get_maximum_request_length(connection_) * 4 - kPutImageHeader;
    const int32_t rowsPerRequest = std::max<int32_t>(1, static_cast<int32_t>(maxBytes / rowBytes));
    for (int32_t top = r.Top; top < r.Bottom; top += rowsPerRequest) {
        const int32_t rows = std::min(rowsPerRequest, r.Bottom - top);
        rows_.assign(static_cast<size_t>(rowBytes) * rows, 0);
        for (int32_t y = 0; y < rows; ++y) {
            uint8_t* row = rows_.data() + static_cast<size_t>(y) * rowBytes;
            const uint32_t* source = surface.RowPixels(top + y, r.Left, r.Right);
            for (uint32_t x = 0; x < width; ++x)
                format_.Store(row, x, format_.Convert(source[x] & kRgbMask));
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(r.Left), static_cast<int16_t>(top), 0, format_.depth,
                      static_cast<uint32_t>(rows_.size()), rows_.data());
    }
}
