// Drawing on an image's surface: fills with exclusive right and bottom edges,
// single pixels, the masked copy, and the changes handed to the screen.
#include <gtest/gtest.h>

#include <climits>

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

}  // namespace
