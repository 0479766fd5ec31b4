// Shows the scene's surface in a window another program made. Where the window
// stores 24-bit RGB on a local display, the surface is memory shared with the X
// server, which copies the changed rectangles straight from it; elsewhere the
// surface is memory of our own whose pixels are converted to the window's
// format and sent in plain image requests. On a scaled desktop each of the
// surface's pixels takes scale x scale pixels of the window.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "PixelFormat.h"
#include "ScreenOutput.h"
#include "SharedSurface.h"
#include "WindowFiller.h"

class WindowPresenter final : public HostOutput {
  public:
    WindowPresenter(xcb_connection_t* connection, xcb_window_t window, const PixelFormat& format,
                    bool useSharedMemory, int32_t scale);
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // A shared surface where it can be, made anew for each new size.
    uint32_t* MemoryFor(int32_t width, int32_t height) override;
    void FillRun(std::span<const SolidRect> run) override;
    bool Copy(const TRect& rect) override;
    void Send() override;
    void WaitUntilRead() override;

  private:
    bool Sharing() const { return shared_ && !sharingRefused_; }
    const uint32_t* Bits() const { return shared_ ? shared_->Bits() : own_.data(); }
    void PutPlain(const TRect& rect);

    xcb_connection_t* connection_;
    PixelFormat format_;
    bool useSharedMemory_;
    int32_t scale_;
    WindowFiller window_;
    std::unique_ptr<SharedSurface> shared_;
    // The server refused the shared memory at the first copy: the memory still
    // holds the picture, and plain requests carry it from then on.
    bool sharingRefused_ = false;
    std::vector<uint32_t> own_;  // the surface, where it is not shared
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> rows_;  // one plain request's pixels, in the window's
};
