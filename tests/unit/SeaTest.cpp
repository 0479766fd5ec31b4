// The sea's thirteen shades, its 25-step cycle and the whole-surface repaint.
#include "SceneFixture.h"

namespace {

TEST(SeaColorTest, GivesTheShadesOfTheLevels) {
    const struct {
        int32_t level;
        TColor colour;
    } cases[] = {
        {1, 0x000A0000}, {2, 0x00140505}, {7, 0x00461E1E}, {12, 0x00783737}, {13, 0x00823C3C}};
    for (const auto& c : cases)
        EXPECT_EQ(SeaColor(c.level), c.colour) << "level " << c.level;
}

TEST_F(SceneTest, TwentyFiveStepsCycleUpAndDownThroughTheLevels) {
    CreateScene(64, 48);
    const int32_t expectedLevels[] = {2,  3,  4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 12,
                                      11, 10, 9, 8, 7, 6, 5, 4, 3,  2,  1,  1};
    for (int32_t step = 0; step < 25; ++step) {
        const int32_t level = Form1->StepSeaColor(Form1->SeaPhase);
        EXPECT_EQ(level, expectedLevels[step]) << "step " << step + 1;
        EXPECT_EQ(Form1->SeaPhase, step == 24 ? 1 : step + 2);
        EXPECT_EQ(Form1->Color(), SeaColor(level));
        // Stepping stores nothing and paints nothing: that is the caller's business.
        EXPECT_EQ(Form1->SeaLevel, 1);
    }
    // The swimmer is on the surface, everything else still the black of construction.
    EXPECT_EQ(At(0, 0), clBlack);
    EXPECT_EQ(At(63, 47), clBlack);
}

TEST_F(SceneTest, PaintSeaCoversEveryPixelInTheCurrentShade) {
    CreateScene(64, 48, SettingsTextWith([](SettingsFields& s) { s.LastSwimmer = 0; }));
    Form1->SeaLevel = 9;
    Form1->PaintSea();
    EXPECT_TRUE(AllPixelsAre(SeaColor(9)));
}

}  // namespace
