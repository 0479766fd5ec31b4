// Drawing on an image's surface: fills with exclusive right and bottom edges,
// single pixels, the masked copy, and the changes handed to the screen.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "Image.h"

namespace {

struct Surface {
    explicit Surface(int32_t w, int32_t h, TColor fill = clBlack) {
        image.SetWidth(w);
        image.SetHeight(h);
        image.Canvas().Brush.Color = fill;
        image.Canvas().FillRect({0, 0, w, h});
        image.FlushChanges();
    }
    TCanvas& canvas() { return image.Canvas(); }
    TImage image{nullptr};
};

TEST(CanvasTest, SurfaceIsMadeAtFirstUseWithTheSizeThen) {
    TImage image(nullptr);
    image.SetWidth(41);
    image.SetHeight(58);
    image.SetWidth(7);
    image.SetHeight(5);
    EXPECT_EQ(image.Canvas().Width(), 7);
    EXPECT_EQ(image.Canvas().Height(), 5);
}

TEST(CanvasTest, FillRectExcludesRightAndBottomAndClips) {
    struct Case {
        const char* name;
        TRect rect;
        int expectedFilled;
    } cases[] = {
        {"inside", {1, 1, 3, 4}, 2 * 3},
        {"whole", {0, 0, 8, 6}, 48},
        {"overhanging", {-5, -5, 2, 2}, 4},
        {"empty", {3, 3, 3, 5}, 0},
        {"inverted", {5, 5, 2, 2}, 0},
        {"far off", {INT32_MIN, INT32_MIN, INT32_MIN + 48, INT32_MIN + 64}, 0},
        {"huge", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(8, 6);
        s.canvas().Brush.Color = clWhite;
        s.canvas().FillRect(c.rect);
        int filled = 0;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const bool inside =
                    x >= c.rect.Left && x < c.rect.Right && y >= c.rect.Top && y < c.rect.Bottom;
                EXPECT_EQ(s.canvas().Pixel(x, y), inside ? clWhite : clBlack) << x << "," << y;
                filled += s.canvas().Pixel(x, y) == clWhite;
            }
        EXPECT_EQ(filled, c.expectedFilled);
    }
}

TEST(CanvasTest, PixelsOffTheSurfaceAreSkipped) {
    Surface s(4, 4);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {INT32_MIN, INT32_MAX}})
        s.canvas().SetPixel(x, y, clWhite);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(s.canvas().Pixel(x, y), clBlack);
    EXPECT_TRUE(s.image.PendingChanges().IsEmpty());
}

TEST(CanvasTest, ColoursRoundTripInTheirByteOrder) {
    Surface s(1, 1);
    for (TColor c : {TColor{0x000A0AFC}, TColor{0x00823C3C}, clWhite, clBlack}) {
        s.canvas().SetPixel(0, 0, c);
        EXPECT_EQ(s.canvas().Pixel(0, 0), c);
    }
}

// The masked copy on 2x2 sources: mask white keeps the target, mask black takes
// the colour, and mixed masks combine bit by bit.
TEST(CanvasTest, MaskedCopyIsTargetAndMaskXorColour) {
    Surface mask(2, 2), colour(2, 2);
    mask.canvas().SetPixel(0, 0, clWhite);
    mask.canvas().SetPixel(1, 0, clBlack);
    mask.canvas().SetPixel(0, 1, 0x00FF00FF);
    mask.canvas().SetPixel(1, 1, clBlack);
    colour.canvas().SetPixel(0, 0, clBlack);
    colour.canvas().SetPixel(1, 0, 0x00123456);
    colour.canvas().SetPixel(0, 1, 0x0000AA00);
    colour.canvas().SetPixel(1, 1, clWhite);

    Surface target(3, 3, 0x00C0C0C0);
    target.canvas().CopyMasked(1, 1, 2, 2, mask.canvas(), colour.canvas());
    EXPECT_EQ(target.canvas().Pixel(1, 1), 0x00C0C0C0u);
    EXPECT_EQ(target.canvas().Pixel(2, 1), 0x00123456u);
    EXPECT_EQ(target.canvas().Pixel(1, 2), (0x00C0C0C0u & 0x00FF00FF) ^ 0x0000AA00);
    EXPECT_EQ(target.canvas().Pixel(2, 2), clWhite);
    EXPECT_EQ(target.canvas().Pixel(0, 0), 0x00C0C0C0u);
    // Only the block reaches the screen.
    ASSERT_EQ(target.image.PendingChanges().Rects().size(), 1u);
    EXPECT_EQ(target.image.PendingChanges().Rects()[0], (TRect{1, 1, 3, 3}));
}

TEST(CanvasTest, MaskedCopyNeverReadsPastTheSources) {
    Surface mask(2, 2), colour(2, 2, clWhite);
    Surface target(4, 4);
    target.canvas().CopyMasked(0, 0, 48, 64, mask.canvas(), colour.canvas());
    EXPECT_EQ(target.canvas().Pixel(1, 1), clWhite);
    EXPECT_EQ(target.canvas().Pixel(2, 2), clBlack);
}

TEST(CanvasTest, AWholeSurfaceFillIsSentAsAFill) {
    Surface s(20, 10);
    s.canvas().SetPixel(3, 3, clWhite);
    s.canvas().Brush.Color = 0x000A0000;
    s.canvas().FillRect({-5, -5, 100, 100});
    s.canvas().SetPixel(4, 4, clWhite);
    const uint32_t white = ToSurfacePixel(clWhite);
    EXPECT_EQ(s.image.PendingChanges().Fill(), ToSurfacePixel(0x000A0000));
    EXPECT_EQ(s.image.PendingChanges().Solids(), (std::vector<SolidRect>{{{4, 4, 5, 5}, white}}));
    EXPECT_EQ(s.image.PendingChanges().Pixels(), 20 * 10 + 1);
    s.canvas().FillRect({0, 0, 19, 10});  // not the whole surface: a rectangle of one colour
    EXPECT_EQ(s.image.PendingChanges().Solids().back(),
              (SolidRect{{0, 0, 19, 10}, ToSurfacePixel(0x000A0000)}));
    EXPECT_TRUE(s.image.PendingChanges().Rects().empty());
}

TEST(CanvasTest, FlushSendsThePendingChangesOnce) {
    Surface s(100, 100);
    const int64_t before = s.image.PixelsSent();
    s.canvas().FillRect({10, 10, 20, 20});
    s.canvas().SetPixel(90, 90, clWhite);
    EXPECT_EQ(s.image.PendingChanges().Pixels(), 101);
    s.image.FlushChanges();
    EXPECT_TRUE(s.image.PendingChanges().IsEmpty());
    EXPECT_EQ(s.image.PixelsSent() - before, 101);
}

// A whole-surface fill and single pixels reach memory only where the surface is
// drawn on or read afterwards. Random drawing on surfaces whose sides are and are not whole tiles,
// checked after every step against a plain model of the pixels: through Pixel,
// and through the memory that the screen copies from.
TEST(CanvasTest, AWholeSurfaceFillIsInMemoryWhereverItIsDrawnOnOrRead) {
    // The last is taller than a band of kept single pixels.
    const std::pair<int32_t, int32_t> sizes[] = {{13, 11}, {8, 8},  {1, 1},
                                                 {37, 3},  {3, 29}, {4, 150}};
    std::mt19937 random(20261217);
    auto below = [&](int32_t n) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(n));
    };
    auto colour = [&] { return static_cast<TColor>(random() & 0xFFFFFF); };

    for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Surface s(w, h);
        std::vector<uint32_t> model(static_cast<size_t>(w) * h, ToSurfacePixel(clBlack));
        auto at = [&](int32_t x, int32_t y) -> uint32_t& { return model[size_t(y) * w + x]; };
        // The sprite's two sources; the picture's corner that is copied is under a
        // fill of its own, drawn on elsewhere only.
        Surface mask(5, 4), picture(12, 10);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 5; ++x)
                mask.canvas().SetPixel(x, y, colour());
        picture.canvas().Brush.Color = colour();
        picture.canvas().FillRect({0, 0, 12, 10});
        picture.canvas().SetPixel(11, 9, colour());

        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            const int32_t x = below(w + 6) - 3, y = below(h + 6) - 3;
            switch (below(4)) {
                case 0: {  // the whole surface, often with more than one fill pending
                    s.canvas().Brush.Color = colour();
                    s.canvas().FillRect({-1, -1, w + 1, h + 1});
                    for (uint32_t& p : model)
                        p = ToSurfacePixel(s.canvas().Brush.Color);
                    break;
                }
                case 1: {
                    const TRect r{x, y, x + below(6) + 1, y + below(6) + 1};
                    s.canvas().Brush.Color = colour();
                    s.canvas().FillRect(r);
                    const TRect in = r.Intersected({0, 0, w, h});
                    for (int32_t yy = in.Top; yy < in.Bottom; ++yy)
                        for (int32_t xx = in.Left; xx < in.Right; ++xx)
                            at(xx, yy) = ToSurfacePixel(s.canvas().Brush.Color);
                    break;
                }
                case 2: {
                    const TColor c = colour();
                    s.canvas().SetPixel(x, y, c);
                    if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = ToSurfacePixel(c);
                    break;
                }
                case 3: {
                    s.canvas().CopyMasked(x, y, 5, 4, mask.canvas(), picture.canvas());
                    for (int32_t yy = std::max(y, 0); yy < std::min(y + 4, h); ++yy)
                        for (int32_t xx = std::max(x, 0); xx < std::min(x + 5, w); ++xx) {
                            const uint32_t m = ToSurfacePixel(mask.canvas().Pixel(xx - x, yy - y));
                            const uint32_t c =
                                ToSurfacePixel(picture.canvas().Pixel(xx - x, yy - y));
                            at(xx, yy) = (at(xx, yy) & m) ^ (c & 0x00FFFFFF);
                        }
                    break;
                }
            }
            for (int32_t yy = 0; yy < h; ++yy)
                for (int32_t xx = 0; xx < w; ++xx)
                    ASSERT_EQ(s.canvas().Pixel(xx, yy), FromSurfacePixel(at(xx, yy)))
                        << xx << "," << yy;
            // Now and then the memory is read, a whole row or one pixel of it.
            if (step % 3 == 0)
                for (int32_t yy = 0; yy < h; ++yy) {
                    const int32_t left = step % 2 ? 0 : below(w), right = step % 2 ? w : left + 1;
                    const uint32_t* memory = s.canvas().RowPixels(yy, left, right);
                    for (int32_t xx = left; xx < right; ++xx)
                        ASSERT_EQ(memory[xx - left], at(xx, yy)) << xx << "," << yy;
                }
        }
    }
}

// More single pixels than are kept unwritten, many on the same places: the newest
// value of each place is the one read back, and the one in memory. On few places
// the hidden ones make the room; on more places than there is room for, all are
// written out.
TEST(CanvasTest, SinglePixelsBeyondWhatIsKeptReachMemoryInTheirOrder) {
    const std::pair<int32_t, int32_t> sizes[] = {{7, 130}, {100, 130}};
    std::mt19937 random(20261218);
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Surface s(w, h);
        std::vector<uint32_t> model(static_cast<size_t>(w) * h, ToSurfacePixel(clBlack));
        for (size_t i = 0; i < DeferredPixels::kCapacity * 2 + 37; ++i) {
            const int32_t x = static_cast<int32_t>(random() % w),
                          y = static_cast<int32_t>(random() % h);
            const auto c = static_cast<TColor>(random() & 0xFFFFFF);
            s.canvas().SetPixel(x, y, c);
            model[size_t(y) * w + x] = ToSurfacePixel(c);
        }
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(s.canvas().Pixel(x, y), FromSurfacePixel(model[size_t(y) * w + x]))
                    << x << "," << y;
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* memory = s.canvas().RowPixels(y, 0, w);
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(memory[x], model[size_t(y) * w + x]) << x << "," << y;
        }
    }
}

}  // namespace
