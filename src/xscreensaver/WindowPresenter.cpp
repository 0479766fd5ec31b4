// The module's way to the screen: fills in the window's own pixel values, copies
// from shared memory or in plain image requests.
#include "WindowPresenter.h"

#include <signal.h>

#include <algorithm>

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
                                 const PixelFormat& format, bool useSharedMemory, int32_t scale)
    : connection_(connection),
      format_(format),
      useSharedMemory_(useSharedMemory && format.IsNativeRgb()),
      scale_(scale),
      window_(connection, window, scale) {}

WindowPresenter::~WindowPresenter() {
    shared_.reset();
    xcb_flush(connection_);
}

uint32_t* WindowPresenter::MemoryFor(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    shared_.reset();
    if (useSharedMemory_ && !sharingRefused_) {
        EndSignalsHeld held;
        shared_ = SharedSurface::Create(connection_, window_.Window(), width, height, scale_);
    }
    if (shared_) {
        own_.clear();
        own_.shrink_to_fit();
        return shared_->Bits();
    }
    own_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return own_.data();
}

void WindowPresenter::FillRun(std::span<const SolidRect> run) {
    if (run.empty()) return;
    window_.Fill(run, format_.Convert(run.front().Pixel & kRgbMask), {0, 0, width_, height_});
}

bool WindowPresenter::Copy(const TRect& rect) {
    const TRect r = rect.Intersected({0, 0, width_, height_});
    if (r.IsEmpty()) return true;
    if (Sharing()) {
        if (shared_->Copy(r)) return true;
        // Said once on stderr; plain requests from now on.
        sharingRefused_ = true;
    }
    PutPlain(r);
    return true;
}

void WindowPresenter::Send() {
    if (Sharing())
        shared_->Send();
    else
        xcb_flush(connection_);
}

void WindowPresenter::WaitUntilRead() {
    if (Sharing()) shared_->WaitUntilRead();
}

void WindowPresenter::PutPlain(const TRect& surfaceRect) {
    // In the window's pixels: each of the surface's repeated scale times across
    // and down.
    const TRect r = ScaledRect(surfaceRect, scale_);
    const uint32_t width = static_cast<uint32_t>(r.Width());
    const uint32_t rowBytes = format_.RowBytes(width);
    const uint32_t maxBytes = xcb_get_maximum_request_length(connection_) * 4 - kPutImageHeader;
    const int32_t rowsPerRequest = std::max<int32_t>(1, static_cast<int32_t>(maxBytes / rowBytes));
    for (int32_t top = r.Top; top < r.Bottom; top += rowsPerRequest) {
        const int32_t rows = std::min(rowsPerRequest, r.Bottom - top);
        rows_.assign(static_cast<size_t>(rowBytes) * rows, 0);
        for (int32_t y = 0; y < rows; ++y) {
            uint8_t* row = rows_.data() + static_cast<size_t>(y) * rowBytes;
            const uint32_t* source = Bits() + static_cast<size_t>((top + y) / scale_) * width_;
            for (uint32_t x = 0; x < width; ++x)
                format_.Store(row, x,
                              format_.Convert(source[(r.Left + static_cast<int32_t>(x)) / scale_] &
                                              kRgbMask));
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_.Window(), window_.Gc(),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(rows),
                      static_cast<int16_t>(r.Left), static_cast<int16_t>(top), 0, format_.depth,
                      static_cast<uint32_t>(rows_.size()), rows_.data());
    }
}
