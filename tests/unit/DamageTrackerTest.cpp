// Merging the changed areas of a surface into a few rectangles.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "DamageTracker.h"

namespace {

TEST(DamageTrackerTest, MergesTheDotsOfOnePlusIntoOneBox) {
    DamageTracker t({0, 0, 100, 100});
    for (auto [x, y] : {std::pair{10, 9}, {9, 10}, {10, 10}, {11, 10}, {10, 11}})
        t.Add({x, y, x + 1, y + 1});
    ASSERT_EQ(t.Rects().size(), 1u);
    EXPECT_EQ(t.Rects()[0], (TRect{9, 9, 12, 12}));
}

TEST(DamageTrackerTest, KeepsDistantChangesApart) {
    DamageTracker t({0, 0, 1000, 1000});
    t.Add({0, 0, 48, 64});
    t.Add({500, 500, 548, 564});
    EXPECT_EQ(t.Rects().size(), 2u);
    EXPECT_EQ(t.Pixels(), 2 * 48 * 64);
}

TEST(DamageTrackerTest, ClipsToTheSurfaceAndDropsWhatFallsOff) {
    DamageTracker t({0, 0, 10, 10});
    t.Add({-5, -5, 3, 3});
    t.Add({20, 20, 30, 30});
    ASSERT_EQ(t.Rects().size(), 1u);
    EXPECT_EQ(t.Rects()[0], (TRect{0, 0, 3, 3}));
}

TEST(DamageTrackerTest, AWholeFillSwallowsEverythingBeforeButNotAfter) {
    DamageTracker t({0, 0, 10, 10});
    t.Add({1, 1, 2, 2});
    t.Add({8, 8, 9, 9});
    t.AddFill(0xFF00000A);
    t.Add({4, 4, 6, 6});
    EXPECT_EQ(t.Fill(), 0xFF00000Au);
    EXPECT_EQ(t.Rects(), (std::vector<TRect>{{4, 4, 6, 6}}));
    EXPECT_EQ(t.Pixels(), 100 + 4);
    t.Clear();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_FALSE(t.Fill());
}

// A plus-shaped dot set pixel by pixel in one colour: its row becomes one
// rectangle, and its top and bottom pixels one column across the row, which the
// row covers; nothing outside the plus is ever part of a fill.
TEST(DamageTrackerTest, ADotOfOneColourIsTwoSolidRectangles) {
    DamageTracker t({0, 0, 100, 100});
    for (auto [x, y] : {std::pair{10, 9}, {9, 10}, {10, 10}, {11, 10}, {10, 11}})
        t.AddSolid({x, y, x + 1, y + 1}, 7);
    EXPECT_EQ(t.Solids(), (std::vector<SolidRect>{{{10, 9, 11, 12}, 7}, {{9, 10, 12, 11}, 7}}));
    EXPECT_TRUE(t.Rects().empty());
    EXPECT_EQ(t.Pixels(), 6) << "the middle pixel is filled twice";
}

// Whatever the order and values of the pixels set, filling the solid areas in
// their order paints exactly what was set: every merge keeps the screen's result.
TEST(DamageTrackerTest, FillingTheSolidAreasInOrderPaintsWhatWasSet) {
    constexpr int kSide = 7;
    constexpr uint32_t kUnset = 99;
    std::mt19937 random(20261217);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    for (int round = 0; round < 2000; ++round) {
        DamageTracker t({0, 0, kSide, kSide});
        std::vector<uint32_t> set(kSide * kSide, kUnset);
        const int count = 1 + below(12);
        for (int i = 0; i < count; ++i) {
            // A plus-shaped dot or a single pixel, in one of two values, anywhere:
            // on so small a surface they often touch and overlap.
            const uint32_t value = static_cast<uint32_t>(below(2));
            const int x = below(kSide), y = below(kSide);
            const std::vector<std::pair<int, int>> plus = {
                {x, y - 1}, {x - 1, y}, {x, y}, {x + 1, y}, {x, y + 1}};
            const std::vector<std::pair<int, int>> dot =
                below(2) == 0 ? plus : std::vector<std::pair<int, int>>{{x, y}};
            for (auto [px, py] : dot) {
                if (px < 0 || py < 0 || px >= kSide || py >= kSide) continue;
                t.AddSolid({px, py, px + 1, py + 1}, value);
                set[py * kSide + px] = value;
            }
        }
        std::vector<uint32_t> painted(kSide * kSide, kUnset);
        for (const SolidRect& s : t.Solids())
            for (int32_t y = s.Rect.Top; y < s.Rect.Bottom; ++y)
                for (int32_t x = s.Rect.Left; x < s.Rect.Right; ++x)
                    painted[y * kSide + x] = s.Pixel;
        ASSERT_EQ(painted, set) << "round " << round;
    }
}

TEST(DamageTrackerTest, SolidAreasKeepTheirOrderAndOnlyEqualValuesMerge) {
    DamageTracker t({0, 0, 100, 100});
    t.AddSolid({0, 0, 1, 1}, 1);
    t.AddSolid({1, 0, 2, 1}, 2);    // beside it, another value
    t.AddSolid({1, 0, 2, 1}, 1);    // the same pixel again, set back
    t.AddSolid({-3, -3, 0, 0}, 1);  // off the surface
    EXPECT_EQ(t.Solids(),
              (std::vector<SolidRect>{{{0, 0, 1, 1}, 1}, {{1, 0, 2, 1}, 2}, {{1, 0, 2, 1}, 1}}));
    t.AddFill(9);
    EXPECT_TRUE(t.Solids().empty()) << "a whole fill covers what was set before it";
}

TEST(DamageTrackerTest, TooManySolidAreasAreCopiedInstead) {
    DamageTracker t({0, 0, 100000, 100000});
    const int count = static_cast<int>(DamageTracker::kMaxSolids) + 1;
    for (int i = 0; i < count; ++i)
        t.AddSolid({i * 3, 0, i * 3 + 1, 1}, static_cast<uint32_t>(i));
    EXPECT_LT(t.Solids().size(), DamageTracker::kMaxSolids);
    // Every pixel set is still sent: filled, or copied from the surface.
    const auto sent = [&](int32_t x) {
        const TRect pixel{x, 0, x + 1, 1};
        for (const SolidRect& s : t.Solids())
            if (s.Rect.Intersected(pixel) == pixel) return true;
        for (const TRect& r : t.Rects())
            if (r.Intersected(pixel) == pixel) return true;
        return false;
    };
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(sent(i * 3)) << "pixel " << i * 3;
}

TEST(DamageTrackerTest, TooManyRectanglesBecomeTheirBoundingBox) {
    DamageTracker t({0, 0, 100000, 100000});
    for (int i = 0; i <= static_cast<int>(DamageTracker::kMaxRects); ++i)
        t.Add({i * 30, i * 30, i * 30 + 1, i * 30 + 1});
    ASSERT_EQ(t.Rects().size(), 1u);
    const int32_t far = static_cast<int32_t>(DamageTracker::kMaxRects) * 30 + 1;
    EXPECT_EQ(t.Rects()[0], (TRect{0, 0, far, far}));
}

}  // namespace
