#include "DamageTracker.h"

void DamageTracker::SetBounds(TRect bounds) {
    bounds_ = bounds;
    Clear();
}

void DamageTracker::AddFill(uint32_t pixel) {
    rects_.clear();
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

int64_t DamageTracker::Pixels() const {
    int64_t sum = fill_ ? bounds_.Area() : 0;
    for (const TRect& r : rects_)
        sum += r.Area();
    return sum;
}
