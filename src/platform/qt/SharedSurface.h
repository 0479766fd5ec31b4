// A surface of 32-bit pixels in memory shared with the X server (MIT-SHM): the
// program draws into it, and a changed rectangle reaches the screen as one small
// request with no copy on the program's side and no pixels on the wire.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Rect.h"

struct xcb_connection_t;
struct xcb_rectangle_t;

class SharedSurface {
  public:
    // A surface of the given size for showing in the window and in others of its
    // depth and visual, or none where the server cannot share memory with us or
    // the window does not store pixels as 0x00RRGGBB words. A server that has the
    // extension but refuses the memory is reported once on stderr.
    static std::unique_ptr<SharedSurface> Create(xcb_connection_t* connection, uint32_t window,
                                                 int32_t width, int32_t height);
    ~SharedSurface();
    SharedSurface(const SharedSurface&) = delete;
    SharedSurface& operator=(const SharedSurface&) = delete;

    uint32_t* Bits() const { return bits_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Queues the copy of one rectangle to the same place of the window. The first
    // copy is checked with the server: false when it failed (reported once on
    // stderr), and the surface is then of no more use for showing.
    bool Put(uint32_t window, const TRect& rect);
    // Queues filling rectangles of the window with one pixel value, as the
    // surface holds it there: the server writes the pixels without reading ours.
    void Fill(uint32_t window, std::span<const TRect> rects, uint32_t pixel);
    // Sends what was queued.
    void Flush();
    // Returns once the server has read every copy sent so far, so that the
    // surface may be drawn on again. Cheap when it has: the answer to a request
    // queued behind the copies is then already waiting.
    void WaitUntilRead();

  private:
    SharedSurface(xcb_connection_t* connection, int32_t width, int32_t height);
    bool Attach();
    void UseWindow(uint32_t window);

    xcb_connection_t* connection_;
    int32_t width_;
    int32_t height_;
    uint32_t* bits_ = nullptr;
    uint32_t segment_ = 0;
    uint32_t gc_ = 0;
    uint32_t gcWindow_ = 0;
    uint32_t foreground_ = 0;
    uint8_t depth_ = 0;
    bool putChecked_ = false;
    bool putsUnread_ = false;  // copies flushed since the last wait
    bool syncQueued_ = false;
    unsigned int syncSequence_ = 0;
    std::vector<xcb_rectangle_t> boxes_;
};
