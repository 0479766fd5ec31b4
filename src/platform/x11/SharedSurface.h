// A surface of 32-bit pixels in memory shared with the X server (MIT-SHM): the
// program draws into it, and a changed rectangle reaches the screen as one small
// request with no copy on the program's side and no pixels on the wire. On a
// scaled desktop each of the surface's pixels takes scale x scale pixels of the
// window: the program draws into memory of its own, and the shared memory, of
// the window's size, holds what the server is to show, each changed rectangle
// enlarged into it just before its copy.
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
                                                 int32_t width, int32_t height, int32_t scale = 1);
    ~SharedSurface() override;
    SharedSurface(const SharedSurface&) = delete;
    SharedSurface& operator=(const SharedSurface&) = delete;

    // The surface's pixels, rows of Width() each, that the program draws into.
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
    // behind them is then already waiting. Enlarged, the surface is not read by
    // the server, and the wait comes before its copies instead.
    void WaitUntilRead() override;

  private:
    SharedSurface(xcb_connection_t* connection, uint32_t window, int32_t width, int32_t height,
                  int32_t scale);
    bool Attach();
    TRect Area() const { return {0, 0, width_, height_}; }
    bool Enlarged() const { return scale_ > 1; }
    // Waits for the server to have read every copy sent before.
    void AwaitSentCopies();
    // Writes the surface's pixels in the rectangle, each scale x scale, into the
    // shared memory at the window's place (r scaled).
    void Enlarge(const TRect& r);

    xcb_connection_t* connection_;
    int32_t width_;
    int32_t height_;
    int32_t scale_;
    uint32_t* shared_ = nullptr;            // the memory shared with the server
    std::unique_ptr<uint32_t[]> enlarged_;  // the surface's own pixels, when scaled
    uint32_t* bits_ = nullptr;              // the pixels drawn into: one of the two
    uint32_t segment_ = 0;
    WindowFiller window_;
    bool putChecked_ = false;
    // Whether the server may still read the memory: copies queued since the last
    // request that answers for them, and that request's sequence number while
    // its answer is not taken.
    bool putsUnread_ = false;
    std::optional<unsigned int> syncSequence_;
};
