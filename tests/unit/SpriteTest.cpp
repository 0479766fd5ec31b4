// The creature pictures and the masked drawing of a swimmer onto the surface.
#include <array>
#include <climits>
#include <optional>

#include "SceneFixture.h"

namespace {

// Tests the drawing by working out each surface pixel independently. The surface is painted with a
// computed pattern, DrawSwimmer lays a picture over it, and the result is compared with the
// pattern combined with that picture's mask and colour images. The helpers reach the images
// through Form1, so CreateScene must come first, with the size kW by kH, and the pattern must be
// painted before drawing. The last test examines the pictures themselves, on whose mask rule the
// drawing depends.
constexpr int32_t kW = 96;
constexpr int32_t kH = 80;

// Being a pure function of the position, it lets the expected background be recomputed at any time
// without a saved copy. Pattern(10, 8) is RGB(202, 106, 26).
TColor Pattern(int32_t x, int32_t y) {
    return RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x ^ y) * 13 & 0xFF);
}

void PaintPattern() {
    TCanvas& canvas = Form1->Image1->Canvas();
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            canvas.SetPixel(x, y, Pattern(x, y));
}

// The index is not checked and must be 0 to 2; frame 3 has to be turned into picture 1 before it
// gets here.
TImage* Mask(int32_t picture) {
    const std::array masks{Form1->Image2, Form1->Image4, Form1->Image6};
    return masks[picture];
}
TImage* Colour(int32_t picture) {
    const std::array colours{Form1->Image3, Form1->Image5, Form1->Image7};
    return colours[picture];
}

// What every surface pixel must hold after drawing the picture at (left, top)
// over the pattern: (surface AND mask) XOR colour inside the box, the pattern
// elsewhere.
::testing::AssertionResult SurfaceIsPatternWith(std::optional<int32_t> picture, int64_t left,
                                                int64_t top) {
    const TCanvas& canvas = Form1->Image1->Canvas();
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            TColor expected = Pattern(x, y);
            // Widened to 64 bits because the far-off cases pass INT32_MIN, and 95 minus that does
            // not fit in 32.
            const int64_t px = x - left, py = y - top;
            // Outside the creature the mask is white and the colour black, so the pattern passes
            // through unchanged; inside, the black mask clears the pixel and the XOR puts in the
            // plain colour.
            if (picture && px >= 0 && px < 48 && py >= 0 && py < 64)
                expected = (expected & Mask(*picture)->Canvas().Pixel(px, py)) ^
                           Colour(*picture)->Canvas().Pixel(px, py);
            if (canvas.Pixel(x, y) != expected)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

struct DrawCase {
    const char* name;
    int32_t frame;
    int32_t x, y;
    std::optional<int32_t> picture;  // what the frame shows
};

// SceneTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class DrawSwimmerTest : public SceneTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawSwimmerTest, LaysThePictureInsideItsOutlineOnly) {
    const DrawCase& c = GetParam();
    CreateScene(kW, kH);
    PaintPattern();
    Form1->DrawSwimmer(c.frame, 48, 64, c.x, c.y);
    EXPECT_TRUE(SurfaceIsPatternWith(c.picture, c.x, c.y));
}

// Frames 1 and 3 share picture 1. At (-20, -30) only picture columns 20 to 47 and rows 30 to 63
// reach the surface; at x = -48 the last column falls on -1, just outside. The far-off rows name a
// picture, yet its box misses the surface, so the bare pattern is expected.
INSTANTIATE_TEST_SUITE_P(
    Frames, DrawSwimmerTest,
    ::testing::Values(DrawCase{"RaisedFrame0", 0, 10, 8, 0}, DrawCase{"SpreadFrame1", 1, 10, 8, 1},
                      DrawCase{"LoweredFrame2", 2, 10, 8, 2},
                      DrawCase{"SpreadAgainFrame3", 3, 10, 8, 1},
                      DrawCase{"MinusOneDrawsNothing", -1, 10, 8, std::nullopt},
                      DrawCase{"FourDrawsNothing", 4, 10, 8, std::nullopt},
                      DrawCase{"HugeFrameDrawsNothing", INT32_MIN, 10, 8, std::nullopt},
                      DrawCase{"ClippedTopLeft", 0, -20, -30, 0},
                      DrawCase{"ClippedBottomRight", 2, kW - 10, kH - 7, 2},
                      DrawCase{"JustOffLeft", 1, -48, 0, 1}, DrawCase{"JustOffBottom", 1, 0, kH, 1},
                      DrawCase{"FarOff", 0, INT32_MIN, INT32_MAX, 0},
                      DrawCase{"FarOffOtherWay", 0, INT32_MAX, INT32_MIN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, DrawingTwiceLeavesTheSamePictureAsOnce) {
    CreateScene(kW, kH);
    for (int32_t frame = 0; frame < 4; ++frame) {
        PaintPattern();
        Form1->DrawSwimmer(frame, 48, 64, 20, 5);
        // The second drawing shows that the mask clears the pixel first: with XOR alone it would
        // cancel the first and bring the pattern back.
        Form1->DrawSwimmer(frame, 48, 64, 20, 5);
        EXPECT_TRUE(SurfaceIsPatternWith(frame == 3 ? 1 : frame, 20, 5)) << "frame " << frame;
    }
}

TEST_F(SceneTest, LaterSwimmerShowsWholeWhereTwoOverlap) {
    CreateScene(kW, kH);
    PaintPattern();
    Form1->DrawSwimmer(0, 48, 64, 10, 8);
    Form1->DrawSwimmer(2, 48, 64, 30, 8);
    // Inside the second creature's outline only the second shows.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 48; ++x)
            if (Mask(2)->Canvas().Pixel(x, y) == clBlack) {
                ASSERT_EQ(At(30 + x, 8 + y), Colour(2)->Canvas().Pixel(x, y));
            }
    // Left of the second box the first is untouched.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // The second box starts at column 30, so 20 columns of the first, 10 to 29, lie clear
            // of it.
            ASSERT_EQ(At(10 + x, 8 + y), (Pattern(10 + x, 8 + y) & Mask(0)->Canvas().Pixel(x, y)) ^
                                             Colour(0)->Canvas().Pixel(x, y));
        }
}

// The pictures themselves: the seven colours, the mask derived from them, the
// one-pixel white outline, and creature sizes near the designed ones.
TEST_F(SceneTest, PicturesKeepTheMaskRuleAndTheirShape) {
    CreateScene(kW, kH);
    const TColor palette[] = {clBlack,
                              RGB(0xC0, 0xC0, 0xC0),
                              RGB(0xDF, 0x3F, 0x3F),
                              RGB(0xFF, 0x7F, 0x3F),
                              RGB(0x3F, 0x5F, 0xBF),
                              RGB(0x5F, 0x7F, 0xBF),
                              clWhite};
    const int32_t designedPixels[] = {904, 876, 797};
    for (int32_t p = 0; p < 3; ++p) {
        SCOPED_TRACE("picture " + std::to_string(p));
        const TCanvas& colour = Colour(p)->Canvas();
        const TCanvas& mask = Mask(p)->Canvas();
        ASSERT_EQ(colour.Width(), 48);
        ASSERT_EQ(colour.Height(), 64);
        int32_t shape = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                const TColor c = colour.Pixel(x, y);
                ASSERT_NE(std::find(std::begin(palette), std::end(palette), c), std::end(palette))
                    << "colour " << std::hex << c << " at " << std::dec << x << "," << y;
                // Black in the colour image means background, so a black pixel within a creature
                // would be a hole showing the surface.
                ASSERT_EQ(mask.Pixel(x, y), c == clBlack ? clWhite : clBlack);
                if (c == clBlack) continue;
                ++shape;
                // Positions off the picture count as background and are ruled out before Pixel is
                // called, so a creature touching the border needs its white outline there too.
                auto background = [&](int32_t nx, int32_t ny) {
                    return nx < 0 || ny < 0 || nx >= 48 || ny >= 64 ||
                           colour.Pixel(nx, ny) == clBlack;
                };
                // Only the four direct neighbours count; a pixel that meets the background at a
                // corner alone may have any palette colour.
                const bool edge = background(x - 1, y) || background(x + 1, y) ||
                                  background(x, y - 1) || background(x, y + 1);
                if (edge) {
                    EXPECT_EQ(c, clWhite) << "outline at " << x << "," << y;
                }
            }
        // The tolerance is a twentieth, rounded down: 904 / 20 = 45 allows 859 to 949 pixels for
        // the first picture.
        EXPECT_NEAR(shape, designedPixels[p], designedPixels[p] / 20);
    }
}

}  // namespace
