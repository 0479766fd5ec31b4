// Fills rectangles of one X window with one pixel value, a run of them in one
// PolyFillRectangle (and the smallest as the points of one PolyPoint), through a
// graphics context kept for the window; the same context serves the window's
// image copies (without exposure events). The rectangles are given in the
// surface's pixels, each of which takes scale x scale pixels of the window.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "DamageTracker.h"
#include "Rect.h"

struct xcb_connection_t;
struct xcb_rectangle_t;
struct xcb_point_t;

class WindowFiller {
  public:
    WindowFiller(xcb_connection_t* connection, uint32_t window, int32_t scale = 1);
    ~WindowFiller();
    WindowFiller(const WindowFiller&) = delete;
    WindowFiller& operator=(const WindowFiller&) = delete;

    uint32_t Window() const { return window_; }
    uint32_t Gc() const { return gc_; }
    // Queues the fill of the run's rectangles, clipped to the area (in the
    // surface's pixels too), with the window's own pixel value (the run's surface
    // pixel already converted).
    void Fill(std::span<const SolidRect> run, uint32_t windowPixel, const TRect& area);

  private:
    xcb_connection_t* connection_;
    uint32_t window_;
    uint32_t gc_;
    int32_t scale_;
    uint32_t foreground_ = 0;
    // One run's requests: its rectangles and the points of its smallest ones.
    std::vector<xcb_rectangle_t> boxes_;
    std::vector<xcb_point_t> points_;
};
