// The saver window's construction: defaults, sizes, starting places and the
// first picture.
#include "SceneFixture.h"

namespace {

struct ScreenCase {
    int32_t width, height;
    int32_t x0, y0, x1, y1, x2, y2;
};

class ConstructionTest : public SceneTest, public ::testing::WithParamInterface<ScreenCase> {};

// Every pixel of the surface: the picture inside the listed boxes (drawn on black,
// so exactly the picture), black everywhere else.
::testing::AssertionResult ShowsOnBlack(const std::vector<std::array<int32_t, 3>>& swimmers,
                                        TColor (*picture)(int32_t, int32_t, int32_t)) {
    const TCanvas& canvas = Form1->Image1->Canvas();
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            TColor expected = clBlack;
            for (const auto& [frame, left, top] : swimmers)
                if (x >= left && x < left + 48 && y >= top && y < top + 64)
                    expected = picture(frame, x - left, y - top);
            if (canvas.Pixel(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.Pixel(x, y)
                       << ", expected " << expected;
        }
    return ::testing::AssertionSuccess();
}

TEST_P(ConstructionTest, BuildsTheSceneForTheScreen) {
    const ScreenCase& c = GetParam();
    CreateScene(c.width, c.height);
    TForm1& f = *Form1;

    EXPECT_EQ(f.ScreenWidth, c.width);
    EXPECT_EQ(f.ScreenHeight, c.height);
    EXPECT_EQ(f.MinX, 0);
    EXPECT_EQ(f.MinY, 0);
    EXPECT_EQ(f.MaxX, c.width);
    EXPECT_EQ(f.MaxY, c.height);
    EXPECT_EQ(f.Image1->Width(), c.width);
    EXPECT_EQ(f.Image1->Height(), c.height);
    EXPECT_EQ(f.Image1->Canvas().Width(), c.width);
    EXPECT_EQ(f.Image1->Canvas().Height(), c.height);
    for (TImage* sprite : {f.Image2, f.Image3, f.Image4, f.Image5, f.Image6, f.Image7}) {
        EXPECT_EQ(sprite->Width(), 48);
        EXPECT_EQ(sprite->Height(), 64);
        EXPECT_FALSE(sprite->Visible());
    }

    const int32_t expectedX[] = {c.x0, c.x1, c.x2};
    const int32_t expectedY[] = {c.y0, c.y1, c.y2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.PosX[i], expectedX[i]) << "swimmer " << i;
        EXPECT_EQ(f.PosY[i], expectedY[i]) << "swimmer " << i;
    }

    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.Timer1->Interval(), 60);
    EXPECT_EQ(f.WindowState(), wsMaximized);
    EXPECT_EQ(f.BorderStyle(), bsNone);
    EXPECT_EQ(f.Color(), clBlack);
    EXPECT_TRUE(f.KeyPreview());
}

INSTANTIATE_TEST_SUITE_P(Screens, ConstructionTest,
                         ::testing::Values(ScreenCase{640, 480, 128, 96, 320, 240, 457, 342},
                                           ScreenCase{800, 600, 160, 120, 400, 300, 571, 428},
                                           ScreenCase{1024, 768, 204, 153, 512, 384, 731, 548}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(SceneTest, DefaultsWithoutSettingsFile) {
    CreateScene(640, 480);
    const TForm1& f = *Form1;
    struct Field {
        const char* name;
        int32_t value, expected;
    };
    const Field fields[] = {
        {"TickInterval", f.TickInterval, 60},
        {"LastSwimmer", f.LastSwimmer, 0},
        {"Frame[0]", f.Frame[0], 0},
        {"Frame[1]", f.Frame[1], 1},
        {"Frame[2]", f.Frame[2], 2},
        {"MovePeriod[0]", f.MovePeriod[0], 10},
        {"MovePeriod[1]", f.MovePeriod[1], 10},
        {"MovePeriod[2]", f.MovePeriod[2], 10},
        {"MoveCount[0]", f.MoveCount[0], 0},
        {"TurnCount[2]", f.TurnCount[2], 0},
        {"DriftX", f.DriftX, 0},
        {"DriftY", f.DriftY, 0},
        {"SeaPeriod", f.SeaPeriod, 170},
        {"SeaCount", f.SeaCount, 1},
        {"SeaPhase", f.SeaPhase, 1},
        {"SeaLevel", f.SeaLevel, 1},
        {"SeaCycleOn", f.SeaCycleOn, 1},
        {"FireflyCount", f.FireflyCount, 200},
        {"GlowPeriod", f.GlowPeriod, 10},
        {"GlowCount", f.GlowCount, 1},
        {"GlowOn", f.GlowOn, 1},
        {"SpawnPeriod", f.SpawnPeriod, 100},
        {"SpawnCount", f.SpawnCount, 1},
        {"SpawnOn", f.SpawnOn, 1},
        {"GlowStep", f.GlowStep, 0},
        {"GlowPattern", f.GlowPattern, 1},
        {"Mode", f.Mode, -1},
        {"FirstMove", f.FirstMove, 1},
        {"RepaintCount", f.RepaintCount, 0},
        {"SpriteWidth", f.SpriteWidth, 48},
        {"SpriteHeight", f.SpriteHeight, 64},
        {"StartMouseX", f.StartMouseX, 0},
        {"SavedLastSwimmer", f.SavedLastSwimmer, 0},
    };
    for (const Field& field : fields)
        EXPECT_EQ(field.value, field.expected) << field.name;

    // Positions are given to 200 fireflies, and no firefly is drawn yet.
    EXPECT_EQ(f.Fireflies[0].X, 0);
    EXPECT_EQ(f.Fireflies[0].Y, 0);
    for (int i = 1; i <= 200; ++i) {
        EXPECT_TRUE(f.Fireflies[i].X >= 0 && f.Fireflies[i].X < 640) << i;
        EXPECT_TRUE(f.Fireflies[i].Y >= 0 && f.Fireflies[i].Y < 480) << i;
    }
    EXPECT_EQ(f.Fireflies[201].X, 0);
    EXPECT_EQ(f.Fireflies[500].Y, 0);

    EXPECT_TRUE(ShowsOnBlack({{0, 128, 96}}, &SceneTest::PicturePixel));
}

TEST_F(SceneTest, ThreeSwimmersFromSettingsFile) {
    CreateScene(640, 480, "200\r\n10\r\n100\r\n170\r\n1\r\n1\r\n1\r\n2\r\n10\r\n10\r\n10\r\n");
    EXPECT_EQ(Form1->LastSwimmer, 2);
    EXPECT_TRUE(
        ShowsOnBlack({{0, 128, 96}, {1, 320, 240}, {2, 457, 342}}, &SceneTest::PicturePixel));
}

}  // namespace
