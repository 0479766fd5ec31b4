// A surface of 32-bit pixels in memory shared with the X server (MIT-SHM): the
// program draws into it, and a changed rectangle reaches the screen as one small
// request with no copy on the program's side and no pixels on the wire.
#pragma once

#include <cstdint>
#include <memory>

#include "Rect.h"

struct xcb_connection_t;

class SharedSurface {
  public:
    // A surface of the size on the connection's display, or none where the display
    // cannot share memory with us or does not store pixels as 0x00RRGGBB words.
    static std::unique_ptr<SharedSurface> Create(xcb_connection_t* connection, int32_t width,
                                                 int32_t height);
    ~SharedSurface();
    SharedSurface(const SharedSurface&) = delete;
    SharedSurface& operator=(const SharedSurface&) = delete;

    uint32_t* Bits() const { return bits_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Queues the copy of one rectangle to the same place of the window.
    void Put(uint32_t window, const TRect& rect);
    // Queues filling a rectangle of the window with one pixel value, as the
    // surface holds it there: the server writes the pixels without copying them.
    void Fill(uint32_t window, const TRect& rect, uint32_t pixel);
    // Sends what was queued.
    void Flush();

  private:
    SharedSurface(xcb_connection_t* connection, int32_t width, int32_t height);
    void UseWindow(uint32_t window);

    xcb_connection_t* connection_;
    int32_t width_;
    int32_t height_;
    uint32_t* bits_ = nullptr;
    uint32_t segment_ = 0;
    uint32_t gc_ = 0;
    uint32_t gcWindow_ = 0;
    uint8_t depth_ = 0;
};
