// Collects the rectangles of a surface that changed since the last flush, merged
// into a few rectangles so that the screen is updated in proportion to what changed
// without paying per-rectangle costs for every single pixel. Areas set to one pixel
// value are kept apart, in order, so that the screen can fill them instead of
// copying them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Rect.h"

// A rectangle that holds one pixel value throughout.
struct SolidRect {
    TRect Rect;
    uint32_t Pixel = 0;
    bool operator==(const SolidRect&) const = default;
};

class DamageTracker {
  public:
    // Room for the copies of a tick: the swimmers' masked copies, and the solid
    // areas that overflowed kMaxSolids, each a copy of its own where it merges with
    // no neighbour. Beyond it the whole bounding box is sent instead; until then a
    // small rectangle costs the X server far less than the pixels of a bounding
    // box around scattered areas.
    static constexpr size_t kMaxRects = 2048;
    // Room for three firefly drawings of 500 dots, up to three rectangles a dot,
    // with the erased boxes of the swimmers; beyond it the solid areas are copied
    // instead.
    static constexpr size_t kMaxSolids = 4608;
    // Two rectangles merge when their union wastes at most this many pixels.
    static constexpr int64_t kMergeSlack = 64;

    explicit DamageTracker(TRect bounds = {}) : bounds_(bounds) {
        rects_.reserve(kMaxRects);
        solids_.reserve(kMaxSolids);
    }

    void SetBounds(TRect bounds);
    // A change of any kind: the screen copies the rectangle from the surface.
    void Add(const TRect& r);
    // The rectangle was set to one pixel value.
    void AddSolid(const TRect& r, uint32_t pixel);
    // The whole surface was filled with one colour: what changed before no longer
    // matters, and the screen can fill rather than copy.
    void AddFill(uint32_t pixel);
    bool IsEmpty() const { return rects_.empty() && solids_.empty() && !fill_; }

    // Sent in this order, each shown over the one before: the fill, the solid
    // areas in the order they were set, then the copies of what changed otherwise,
    // which carry the surface as it is now and so cover any solid area drawn over
    // after it was set.
    const std::optional<uint32_t>& Fill() const { return fill_; }
    const std::vector<SolidRect>& Solids() const { return solids_; }
    const std::vector<TRect>& Rects() const { return rects_; }

    const TRect& Bounds() const { return bounds_; }
    int64_t Pixels() const;
    void Clear() {
        rects_.clear();
        solids_.clear();
        fill_.reset();
    }

  private:
    TRect bounds_;
    std::vector<TRect> rects_;
    std::vector<SolidRect> solids_;
    std::optional<uint32_t> fill_;
};
