// Shows the scene's surface in a window another program made: the changed
// rectangles of each tick, or the whole surface when the window is exposed.
// Where the window stores 24-bit RGB on a local display, the pixels go through
// memory shared with the X server; elsewhere they are converted to the window's
// format and sent in plain image requests.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Canvas.h"
#include "DamageTracker.h"
#include "PixelFormat.h"
#include "SharedSurface.h"

class WindowPresenter {
  public:
    WindowPresenter(xcb_connection_t* connection, xcb_window_t window, const PixelFormat& format,
                    bool useSharedMemory);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The surface's size; a shared surface is made anew for a new size.
    void SetSize(int32_t width, int32_t height);
    // Sends the changes of the surface since the last time, then flushes.
    void Present(const TCanvas& surface, const DamageTracker& changes);
    // Sends the whole surface, then flushes.
    void PresentAll(const TCanvas& surface);
    bool UsesSharedMemory() const { return shared_ != nullptr; }

  private:
    void Put(const TCanvas& surface, const TRect& rect);
    void PutPlain(const TCanvas& surface, const TRect& rect);
    // Fills the rectangles with one colour of the surface, in one request.
    void Fill(std::span<const TRect> rects, uint32_t rgb);
    void Flush();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    PixelFormat format_;
    bool useSharedMemory_;
    std::unique_ptr<SharedSurface> shared_;
    xcb_gcontext_t gc_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> rows_;  // one plain request's pixels
    std::vector<TRect> runRects_;         // one run of solid areas of one value
    std::vector<xcb_rectangle_t> boxes_;  // one fill request's rectangles
};
