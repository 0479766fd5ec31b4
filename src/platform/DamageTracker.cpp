#include "DamageTracker.h"

void DamageTracker::SetBounds(TRect bounds) {
    bounds_ = bounds;
    Clear();
}

void DamageTracker::AddFill(uint32_t pixel) {
    Clear();
    fill_ = pixel;
}

void DamageTracker::Add(const TRect& r) {
    const TRect clipped = r.Intersected(bounds_);
    if (clipped.IsEmpty()) return;
    if (!rects_.empty()) {
        TRect& last = rects_.back();
        const TRect joined = last.United(clipped);
        // Drawing is local (a dot's five pixels, a box and its sprite), so trying
        // the most recent rectangle catches nearly every merge at constant cost.
        if (joined.Area() <= last.Area() + clipped.Area() + kMergeSlack) {
            last = joined;
            return;
        }
        if (rects_.size() >= kMaxRects) {
            TRect all = clipped;
            for (const TRect& each : rects_)
                all = all.United(each);
            rects_.assign(1, all);
            return;
        }
    }
    rects_.push_back(clipped);
}

void DamageTracker::AddSolid(const TRect& r, uint32_t pixel) {
    const TRect clipped = r.Intersected(bounds_);
    if (clipped.IsEmpty()) return;
    if (!solids_.empty()) {
        // A row of a dot's pixels becomes one rectangle; the union must hold no
        // pixel of either's outside, or the fill would paint what was not set.
        SolidRect& last = solids_.back();
        const TRect joined = last.Rect.United(clipped);
        if (last.Pixel == pixel && joined.Area() == last.Rect.Area() + clipped.Area()) {
            last.Rect = joined;
            return;
        }
    }
    if (solids_.size() >= kMaxSolids) {
        // So many that copying is as good: a copy sends the surface as it is now,
        // which is what every fill so far would have shown.
        for (const SolidRect& each : solids_)
            Add(each.Rect);
        solids_.clear();
        Add(clipped);
        return;
    }
    solids_.push_back({clipped, pixel});
}

int64_t DamageTracker::Pixels() const {
    int64_t sum = fill_ ? bounds_.Area() : 0;
    for (const SolidRect& s : solids_)
        sum += s.Rect.Area();
    for (const TRect& r : rects_)
        sum += r.Area();
    return sum;
}
