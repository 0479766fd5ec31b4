#include "DamageTracker.h"

#include <algorithm>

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

namespace {

// Whether a and b, of one width and one above the other (or of one height and
// side by side), leave between them only pixels that lie inside `between`.
bool GapLiesInside(const TRect& a, const TRect& b, const TRect& between) {
    TRect gap;
    if (a.Left == b.Left && a.Right == b.Right)
        gap = {a.Left, std::min(a.Bottom, b.Bottom), a.Right, std::max(a.Top, b.Top)};
    else if (a.Top == b.Top && a.Bottom == b.Bottom)
        gap = {std::min(a.Right, b.Right), a.Top, std::max(a.Left, b.Left), a.Bottom};
    else
        return false;
    return gap.IsEmpty() || gap.Intersected(between) == gap;
}

}  // namespace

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
        // A plus-shaped dot's bottom pixel joins its top one across the middle
        // row: two rectangles a dot instead of three. The join is filled before
        // the row, which is all that stands between them and sets the same value,
        // and the row covers the pixels the join adds, so the screen ends the same.
        if (solids_.size() >= 2 && last.Pixel == pixel) {
            SolidRect& before = solids_[solids_.size() - 2];
            if (before.Pixel == pixel && GapLiesInside(before.Rect, clipped, last.Rect)) {
                before.Rect = before.Rect.United(clipped);
                return;
            }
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
