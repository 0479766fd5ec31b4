// Solid fills of a window in one request a run, with the foreground changed only
// when the value does.
#include "WindowFiller.h"

#include <xcb/xcb.h>

namespace {

// The X server fills each rectangle through a call of its own into its pixel
// library, which costs several times what drawing one point does: a rectangle of
// up to this many pixels (a firefly's row of three, a single pixel) is cheaper
// sent as its points. A run is of one value, so the order within it is free.
constexpr int64_t kMostPixelsSentAsPoints = 3;

}  // namespace

WindowFiller::WindowFiller(xcb_connection_t* connection, uint32_t window, int32_t scale)
    : connection_(connection), window_(window), gc_(xcb_generate_id(connection)), scale_(scale) {
    const uint32_t values[] = {foreground_, 0};  // no exposure events for the copies
    xcb_create_gc(connection_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
}

WindowFiller::~WindowFiller() { xcb_free_gc(connection_, gc_); }

void WindowFiller::Fill(std::span<const SolidRect> run, uint32_t windowPixel, const TRect& area) {
    boxes_.clear();
    points_.clear();
    for (const SolidRect& solid : run) {
        const TRect r = ScaledRect(solid.Rect.Intersected(area), scale_);
        if (r.IsEmpty()) continue;
        if (r.Area() <= kMostPixelsSentAsPoints) {
            for (int32_t y = r.Top; y < r.Bottom; ++y)
                for (int32_t x = r.Left; x < r.Right; ++x)
                    points_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
            continue;
        }
        boxes_.push_back({static_cast<int16_t>(r.Left), static_cast<int16_t>(r.Top),
                          static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height())});
    }
    if (boxes_.empty() && points_.empty()) return;
    if (windowPixel != foreground_) {
        xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &windowPixel);
        foreground_ = windowPixel;
    }
    if (!boxes_.empty())
        xcb_poly_fill_rectangle(connection_, window_, gc_, static_cast<uint32_t>(boxes_.size()),
                                boxes_.data());
    if (!points_.empty())
        xcb_poly_point(connection_, XCB_COORD_MODE_ORIGIN, window_, gc_,
                       static_cast<uint32_t>(points_.size()), points_.data());
}
