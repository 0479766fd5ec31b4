// Rectangles in surface pixels, right and bottom exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // Widened to 64 bits: positions far off screen must not overflow.
    int64_t Width() const { return int64_t{Right} - Left; }
    int64_t Height() const { return int64_t{Bottom} - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    int64_t Area() const { return IsEmpty() ? 0 : Width() * Height(); }

    TRect Intersected(const TRect& o) const {
        return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
                std::min(Bottom, o.Bottom)};
    }
    TRect United(const TRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
                std::max(Bottom, o.Bottom)};
    }
    bool operator==(const TRect&) const = default;
};

// A rectangle from a corner and a size given as 64-bit values, clamped into the
// 32-bit range so that a box far off the surface still clips to nothing.
inline TRect RectFromCorners(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {clamp32(left), clamp32(top), clamp32(right), clamp32(bottom)};
}

// The rectangle on a surface whose every pixel is `scale` x `scale` pixels of
// this one's.
inline TRect ScaledRect(const TRect& r, int32_t scale) {
    return RectFromCorners(int64_t{r.Left} * scale, int64_t{r.Top} * scale,
                           int64_t{r.Right} * scale, int64_t{r.Bottom} * scale);
}
