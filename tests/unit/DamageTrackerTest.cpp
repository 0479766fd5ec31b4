// Merging the changed areas of a surface into a few rectangles.
#include <gtest/gtest.h>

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

TEST(DamageTrackerTest, TooManyRectanglesBecomeTheirBoundingBox) {
    DamageTracker t({0, 0, 100000, 100000});
    for (int i = 0; i <= static_cast<int>(DamageTracker::kMaxRects); ++i)
        t.Add({i * 30, i * 30, i * 30 + 1, i * 30 + 1});
    ASSERT_EQ(t.Rects().size(), 1u);
    const int32_t far = static_cast<int32_t>(DamageTracker::kMaxRects) * 30 + 1;
    EXPECT_EQ(t.Rects()[0], (TRect{0, 0, far, far}));
}

}  // namespace
