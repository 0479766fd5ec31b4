// The animation tick: the order of its phases, its counters and their periods.
#include <climits>
#include <optional>
#include <string>
#include <tuple>

#include "Clock.h"
#include "SceneFixture.h"

namespace {

class TickTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        SetClockForTesting([] { return std::time_t{1'700'000'000}; });
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            Form1->Timer1Timer(Form1->Timer1);
    }
    // Whether any firefly shows: a pixel in neither the background nor a swimmer box.
    bool FirefliesVisible() const {
        const TCanvas& c = Form1->Image1->Canvas();
        const TColor background = c.Pixel(0, 0);
        for (int32_t y = 0; y < c.Height(); ++y)
            for (int32_t x = 0; x < c.Width(); ++x) {
                bool inBox = false;
                for (int32_t i = 0; i <= Form1->LastSwimmer; ++i)
                    inBox |= x >= Form1->PosX[i] - 1 && x < Form1->PosX[i] + 49 &&
                             y >= Form1->PosY[i] - 1 && y < Form1->PosY[i] + 65;
                if (!inBox && c.Pixel(x, y) != background) return true;
            }
        return false;
    }
};

// The first ticks with every setting at its default.
TEST_F(TickTest, DefaultTimeline) {
    CreateScene(320, 240);
    const struct {
        int tick;
        int32_t glowStep, spawnCount, seaLevel;
        bool moved, firefliesVisible;
    } timeline[] = {
        {9, 0, 10, 1, false, false},    // nothing has blinked yet
        {10, 1, 11, 1, false, true},    // first blink: the fireflies show
        {11, 1, 12, 1, true, true},     // first move
        {100, 2, 1, 1, false, true},    // blink back at 1, then the re-scatter's own blink
        {170, 1, 71, 2, false, true},   // sea step, and a blink in the same tick
        {200, 4, 100, 2, false, true},  // re-scatter due but waiting for a blink start
        {260, 2, 1, 2, false, true},    // blink start: the waiting re-scatter and its blink
    };
    int done = 0;
    for (const auto& row : timeline) {
        SCOPED_TRACE("tick " + std::to_string(row.tick));
        Tick(row.tick - 1 - done);
        const int32_t x = Form1->PosX[0], y = Form1->PosY[0];
        Tick();
        done = row.tick;
        EXPECT_EQ(Form1->GlowStep, row.glowStep);
        EXPECT_EQ(Form1->SpawnCount, row.spawnCount);
        EXPECT_EQ(Form1->SeaLevel, row.seaLevel);
        EXPECT_EQ(Form1->PosX[0] != x || Form1->PosY[0] != y, row.moved);
        EXPECT_EQ(Form1->MoveCount[0] == 1, row.moved);
        EXPECT_EQ(FirefliesVisible(), row.firefliesVisible);
    }
}

// A period of 1 or less acts on every tick, however negative.
TEST_F(TickTest, PeriodsOfOneOrLessActEveryTick) {
    CreateScene(64, 48);
    const struct {
        int32_t period;
        int actionsInSixTicks;
    } cases[] = {{INT32_MIN, 6}, {-5, 6}, {0, 6}, {1, 6}, {2, 3}, {3, 2}, {INT32_MAX, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period));
        Form1->SeaPeriod = Form1->GlowPeriod = Form1->MovePeriod[0] = c.period;
        Form1->SeaCount = Form1->GlowCount = 1;
        Form1->MoveCount[0] = 1;  // in step with the other counters
        Form1->SeaPhase = 1;
        Form1->GlowStep = 0;
        Form1->SpawnOn = -1;
        int moves = 0;
        for (int t = 0; t < 6; ++t) {
            Tick();
            moves += Form1->MoveCount[0] == 1;
        }
        EXPECT_EQ(Form1->SeaPhase - 1, c.actionsInSixTicks) << "sea steps";
        // Each sea step blinks once, each glow step once more.
        const int blinks = 2 * c.actionsInSixTicks;
        EXPECT_EQ(Form1->GlowStep, blinks == 0 ? 0 : (blinks - 1) % 9 + 1);
        EXPECT_EQ(moves, c.actionsInSixTicks) << "moves";
    }
}

TEST_F(TickTest, SeaStepBetweenBlinksLeavesNoFireflyUntilTheNextBlink) {
    CreateScene(160, 120, SettingsTextWith([](SettingsFields& s) {
                    s.GlowPeriod = 30;
                    s.SeaPeriod = 100;
                }));
    Tick(99);
    EXPECT_TRUE(FirefliesVisible());
    Tick();  // tick 100: the sea step covers the dots; the re-scatter waits
    EXPECT_EQ(Form1->SeaLevel, 2);
    EXPECT_FALSE(FirefliesVisible());
    Tick(19);
    EXPECT_FALSE(FirefliesVisible());
    Tick();  // tick 120: a blink
    EXPECT_TRUE(FirefliesVisible());
}

TEST_F(TickTest, WithBothFireflyCyclesOffNoFireflyIsEverSeen) {
    CreateScene(64, 48, SettingsTextWith([](SettingsFields& s) {
                    s.SeaPeriod = 20;
                    s.GlowOn = s.SpawnOn = kSwitchOff;
                    s.LastSwimmer = -1;
                }));
    for (int t = 1; t <= 60; ++t) {
        Tick();
        ASSERT_TRUE(AllPixelsAre(At(0, 0))) << "tick " << t;
    }
    EXPECT_EQ(Form1->SeaLevel, 4);
    EXPECT_EQ(Form1->GlowStep, 3) << "the sea step still blinks, unseen";
}

TEST_F(TickTest, WithoutSeaCyclingTheSurfaceIsRepaintedEvery10001Ticks) {
    CreateScene(64, 48, SettingsTextWith([](SettingsFields& s) {
                    s.GlowOn = s.SpawnOn = s.SeaCycleOn = kSwitchOff;
                    s.LastSwimmer = -1;
                }));
    Form1->Image1->Canvas().SetPixel(5, 5, clWhite);
    Tick(10000);
    EXPECT_EQ(At(5, 5), clWhite);
    EXPECT_EQ(Form1->RepaintCount, 10000);
    Tick();
    EXPECT_TRUE(AllPixelsAre(SeaColor(1)));
    EXPECT_EQ(Form1->RepaintCount, 0);

    // Switched on, the sea leaves the repaint counter where it stands.
    Tick(7);
    Form1->SeaCycleOn = 1;
    Tick(3);
    EXPECT_EQ(Form1->RepaintCount, 7);
}

// Counters that run for years beside the largest period wrap like a machine word,
// without undefined behaviour, and never act.
TEST_F(TickTest, CountersAtTheirLimitsWrapWithoutActing) {
    CreateScene(64, 48);
    Form1->SeaPeriod = Form1->GlowPeriod = Form1->SpawnPeriod = INT32_MAX;
    Form1->MovePeriod[0] = INT32_MAX;
    Form1->SeaCount = Form1->GlowCount = Form1->SpawnCount = Form1->MoveCount[0] = INT32_MAX;
    const auto before = Snapshot();
    Tick(3);
    EXPECT_EQ(Form1->SeaCount, INT32_MIN + 2);
    EXPECT_EQ(Form1->MoveCount[0], INT32_MIN + 2);
    EXPECT_EQ(Form1->GlowStep, 0);
    EXPECT_TRUE(Changed(before).empty());
}

// Counts beyond the slots never reach past them, whatever set them.
TEST_F(TickTest, OversizedCountsStayWithinTheSlots) {
    CreateScene(64, 48);
    Form1->LastSwimmer = INT32_MAX;
    Form1->FireflyCount = INT32_MAX;
    Form1->SeaPeriod = Form1->GlowPeriod = Form1->SpawnPeriod = 0;
    Form1->MovePeriod[0] = Form1->MovePeriod[1] = Form1->MovePeriod[2] = 0;
    Tick(30);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Form1->MoveCount[i], 1) << "swimmer " << i;
}

// The ticks the scene counts quiet change nothing that shows or that another
// handler reads, whatever the settings and wherever the counters stand: only
// their counters and the seed. A tick it cannot vouch for it counts out.
TEST_F(TickTest, TicksCountedQuietChangeNothingButTheirCounters) {
    const struct {
        const char* name;
        std::optional<std::string> settings;
        int ticks;
        int32_t repaintCount = 0;  // where the repaint's counter starts
    } scenes[] = {
        {"defaults", std::nullopt, 400},
        {"every period 0", "500\n0\n0\n0\n1\n1\n1\n2\n0\n0\n0\n", 60},
        {"periods out of step", "50\n7\n13\n23\n1\n1\n1\n2\n3\n5\n11\n", 300},
        {"re-scatter waiting for blinks", "50\n9\n4\n40\n1\n1\n1\n0\n6\n6\n6\n", 300},
        {"blink off, re-scatter on", "50\n7\n13\n23\n-1\n1\n1\n1\n4\n6\n9\n", 400},
        {"negative periods", "20\n-4\n-1\n-9\n1\n1\n1\n0\n-2\n5\n5\n", 60},
        {"only the repaint", "50\n7\n13\n23\n-1\n-1\n-1\n0\n2147483647\n5\n5\n", 100, 9950},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        CreateScene(64, 48, scene.settings);
        Form1->RepaintCount = scene.repaintCount;
        const auto seen = [] {
            return std::tuple(Form1->Color(), Form1->SeaLevel, Form1->GlowStep, Form1->GlowPattern,
                              Form1->Mode, Form1->PosX[0], Form1->PosY[0], Form1->Frame[0],
                              Form1->Fireflies[1].X, Form1->Fireflies[1].Y);
        };
        for (int t = 1; t <= scene.ticks;) {
            const int64_t quiet = Form1->QuietTicksAhead();
            ASSERT_GE(quiet, 0);
            for (int64_t q = 0; q < quiet && t <= scene.ticks; ++q, ++t) {
                const auto before = Snapshot();
                const auto fields = seen();
                Tick();
                ASSERT_TRUE(Changed(before).empty()) << "tick " << t << ", counted quiet";
                ASSERT_EQ(seen(), fields) << "tick " << t << ", counted quiet";
            }
            Tick();
            ++t;
        }
    }
}

// With the defaults every tick but the blinks and the moves is counted quiet.
TEST_F(TickTest, TheDefaultSceneCountsQuietEveryTickBetweenItsBlinksAndMoves) {
    CreateScene(64, 48);
    EXPECT_EQ(Form1->QuietTicksAhead(), 9) << "the first blink comes on tick 10";
    Tick(10);
    EXPECT_EQ(Form1->QuietTicksAhead(), 0) << "the first move comes on tick 11";
    Tick();
    EXPECT_EQ(Form1->QuietTicksAhead(), 8) << "the next blink comes on tick 20";
}

// Within one second every tick draws the same numbers: a swimmer moving on every
// tick takes the same step again and again until the drift is drawn anew.
TEST_F(TickTest, TicksInTheSameSecondRepeatTheSameSteps) {
    CreateScene(640, 480);
    Form1->MovePeriod[0] = 0;
    Form1->SpawnOn = Form1->GlowOn = Form1->SeaCycleOn = -1;
    int32_t x = Form1->PosX[0], y = Form1->PosY[0];
    Tick();
    const int32_t dx = Form1->PosX[0] - x, dy = Form1->PosY[0] - y;
    EXPECT_TRUE(dx >= 1 && dx <= 10 && dy >= 1 && dy <= 10) << dx << "," << dy;
    for (int move = 2; move <= 10; ++move) {
        x = Form1->PosX[0], y = Form1->PosY[0];
        Tick();
        EXPECT_EQ(Form1->PosX[0] - x, dx) << "move " << move;
        EXPECT_EQ(Form1->PosY[0] - y, dy) << "move " << move;
    }
}

}  // namespace
