// A surface of 32-bit pixels in memory shared with the X server (MIT-SHM): the
// program draws into it, and a changed rectangle reaches the screen as one small
// request with no copy on the program's side and no pixels on the wire.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "ScreenOutput.h"
#include "WindowFiller.h"

struct xcb_connection_t;

class SharedSurface final : public ScreenOutput {
  public:
    // A surface of the given size shown in the window, or none where the server
    // cannot share memory with us or the window does not store pixels as
    // 0x00RRGGBB words. A server that has the extension but refuses the memory
    // is reported once on stderr.
    static std::unique_ptr<SharedSurface> Create(xcb_connection_t* connection, uint32_t window,
                                                 int32_t width, int32_t height);
    ~SharedSurface() override;
    SharedSurface(const SharedSurface&) = delete;
    SharedSurface& operator=(const SharedSurface&) = delete;

    uint32_t* Bits() const { return bits_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // The server fills the window's pixels without reading ours.
    void FillRun(std::span<const SolidRect> run) override;
    // Queues the copy of one rectangle to the same place of the window. The first
    // copy is checked with the server: false when it failed (reported once on
    // stderr), and the surface is then of no more use for showing.
    bool Copy(const TRect& rect) override;
    // Whether the one checked copy has been made. A surface whose check failed is
    // dropped at once, so while one is in use no copy of it can fail any more.
    bool CopiesChecked() const { return putChecked_; }
    void Send() override;
    // Cheap when the server has read every copy: the answer to a request queued
    // behind them is then already waiting.
    void WaitUntilRead() override;

  private:
    SharedSurface(xcb_connection_t* connection, uint32_t window, int32_t width, int32_t height);
    bool Attach();
    TRect Area() const { return {0, 0, width_, height_}; }

    xcb_connection_t* connection_;
    int32_t width_;
    int32_t height_;
    uint32_t* bits_ = nullptr;
    uint32_t segment_ = 0;
    WindowFiller window_;
    bool putChecked_ = false;
    // Whether the server may still read the memory: copies queued since the last
    // request that answers for them, and that request's sequence number while
    // its answer is not taken.
    bool putsUnread_ = false;
    std::optional<unsigned int> syncSequence_;
};
