// Collects the rectangles of a surface that changed since the last flush, merged
// into a few rectangles so that the screen is updated in proportion to what changed
// without paying per-rectangle costs for every single pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Rect.h"

class DamageTracker {
  public:
    // Room for every dot of a tick with three firefly drawings of 500 dots each;
    // beyond it the whole bounding box is sent instead. A small rectangle costs
    // the X server far less than the pixels of a bounding box around scattered dots.
    static constexpr size_t kMaxRects = 2048;
    // Two rectangles merge when their union wastes at most this many pixels.
    static constexpr int64_t kMergeSlack = 64;

    explicit DamageTracker(TRect bounds = {}) : bounds_(bounds) { rects_.reserve(kMaxRects); }

    void SetBounds(TRect bounds);
    void Add(const TRect& r);
    // The whole surface was filled with one colour: what changed before no longer
    // matters, and the screen can fill rather than copy.
    void AddFill(uint32_t pixel);
    bool IsEmpty() const { return rects_.empty() && !fill_; }
    // The fill comes first, then the rectangles changed after it.
    const std::optional<uint32_t>& Fill() const { return fill_; }
    const std::vector<TRect>& Rects() const { return rects_; }
    const TRect& Bounds() const { return bounds_; }
    int64_t Pixels() const;
    void Clear() {
        rects_.clear();
        fill_.reset();
    }

  private:
    TRect bounds_;
    std::vector<TRect> rects_;
    std::optional<uint32_t> fill_;
};
