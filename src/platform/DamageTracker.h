// Collects the rectangles of a surface that changed since the last flush, merged
// into a few rectangles so that the screen is updated in proportion to what changed
// without paying per-rectangle costs for every single pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "Rect.h"

class DamageTracker {
public:
    // Beyond this many rectangles the bookkeeping costs more than the pixels: the
    // whole bounding box is sent instead.
    static constexpr size_t kMaxRects = 256;
    // Two rectangles merge when their union wastes at most this many pixels.
    static constexpr int64_t kMergeSlack = 64;

    explicit DamageTracker(TRect bounds = {}) : bounds_(bounds) { rects_.reserve(kMaxRects); }

    void SetBounds(TRect bounds);
    void Add(const TRect& r);
    bool IsEmpty() const { return rects_.empty(); }
    const std::vector<TRect>& Rects() const { return rects_; }
    int64_t Pixels() const;
    void Clear() { rects_.clear(); }

private:
    TRect bounds_;
    std::vector<TRect> rects_;
};
