// The firefly field: scattering, the nine blink steps, the colour patterns and the
// five-pixel dots.
#include <climits>
#include <cstdlib>
#include <set>

#include "Clock.h"
#include "SceneFixture.h"

namespace {

constexpr std::time_t kSecond = 1'700'000'000;

class FireflyTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        SetClockForTesting([] { return kSecond; });
        CreateScene(32, 24, SettingsTextWith([](SettingsFields& s) { s.LastSwimmer = -1; }));
    }
    // One firefly at (x, y); the glow arrives at the step with the pattern.
    TColor GlowOnce(int32_t level, int32_t arriveAtStep, int32_t pattern) {
        Form1->Fireflies[1] = {10, 10};
        int32_t step = arriveAtStep - 1;
        if (arriveAtStep == 1) std::srand(SeedGivingFirstDraw(pattern));
        Form1->GlowFireflies(1, Form1->Fireflies, pattern, step, level);
        EXPECT_EQ(step, arriveAtStep);
        return At(10, 10);
    }
};

TEST_F(FireflyTest, GlowColoursOfTheWorkedExamples) {
    const struct {
        int32_t level, step;
        TColor byPattern[7];  // patterns 1 to 6, then 7 to 10
    } cases[] = {
        {1,
         5,
         {0x000A0AFC, 0x000AFC0A, 0x00FC0A0A, 0x000AFCFC, 0x00FC0AFC, 0x00FCFC0A, 0x00FCFCFC}},
        {13,
         1,
         {0x008282B4, 0x0082B482, 0x00B48282, 0x0082B4B4, 0x00B482B4, 0x00B4B482, 0x00B4B4B4}},
        {7,
         3,
         {0x004646BA, 0x0046BA46, 0x00BA4646, 0x0046BABA, 0x00BA46BA, 0x00BABA46, 0x00BABABA}},
    };
    for (const auto& c : cases)
        for (int32_t pattern = 1; pattern <= 10; ++pattern) {
            const TColor expected = c.byPattern[std::min(pattern, 7) - 1];
            EXPECT_EQ(GlowOnce(c.level, c.step, pattern), expected)
                << "level " << c.level << " step " << c.step << " pattern " << pattern;
        }
}

TEST_F(FireflyTest, SeaPhasesTwelveAndFourteenGlowAlike) {
    EXPECT_EQ(GlowOnce(12, 4, 3), GlowOnce(14, 4, 3));
    // The fold is the sea's: phase 25 glows like level 1.
    EXPECT_EQ(GlowOnce(25, 5, 1), 0x000A0AFCu);
}

// Nine steps from dim to bright and back; only arriving at step 1 draws a pattern.
TEST_F(FireflyTest, BlinksThroughNineStepsAndPicksAPatternOnlyAtTheStart) {
    const int32_t factors[] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
    Form1->Fireflies[1] = {10, 10};
    int32_t step = 0, pattern = 1;
    // At the start of a blink the generator offers pattern 7 (all channels lifted
    // alike: white); at every other step pattern 3, which must not be taken.
    const unsigned white = SeedGivingFirstDraw(7), blueOnly = SeedGivingFirstDraw(3);
    for (int32_t call = 1; call <= 19; ++call) {
        const int32_t expectedStep = (call - 1) % 9 + 1;
        std::srand(expectedStep == 1 ? white : blueOnly);
        Form1->GlowFireflies(1, Form1->Fireflies, pattern, step, 1);
        ASSERT_EQ(step, expectedStep) << "call " << call;
        EXPECT_EQ(pattern, 7) << "step " << expectedStep;
        // At level 1 a lifted channel is 60 + factor x 48.
        const uint32_t lifted = 60 + 48 * factors[expectedStep - 1];
        EXPECT_EQ(At(10, 10), RGB(lifted, lifted, lifted)) << "step " << expectedStep;
    }
}

TEST_F(FireflyTest, DotsAreFivePixelPlusesClippedAtTheEdges) {
    const struct {
        const char* name;
        FireflyPoint at;
        std::vector<std::pair<int32_t, int32_t>> pixels;  // in row order
    } cases[] = {
        {"inside", {5, 6}, {{5, 5}, {4, 6}, {5, 6}, {6, 6}, {5, 7}}},
        {"top left corner", {0, 0}, {{0, 0}, {1, 0}, {0, 1}}},
        {"bottom right corner", {31, 23}, {{31, 22}, {30, 23}, {31, 23}}},
        {"off the surface", {40, 40}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->PaintSea();
        const auto before = Snapshot();
        Form1->Fireflies[1] = c.at;
        int32_t step = 4, pattern = 7;
        Form1->GlowFireflies(1, Form1->Fireflies, pattern, step, 1);
        EXPECT_EQ(Changed(before), c.pixels);
    }
}

TEST_F(FireflyTest, CountOfZeroOrLessDrawsNothingButStillSteps) {
    for (int32_t count : {0, -1, INT32_MIN}) {
        const auto before = Snapshot();
        int32_t step = 9, pattern = 3;
        std::srand(SeedGivingFirstDraw(6));
        Form1->GlowFireflies(count, Form1->Fireflies, pattern, step, 1);
        EXPECT_EQ(step, 1);
        EXPECT_EQ(pattern, 6);
        EXPECT_TRUE(Changed(before).empty()) << count;
    }
}

// The counted fireflies get places all over the surface; slots above the count
// keep what they held.
TEST_F(FireflyTest, ScatterPlacesTheCountedFirefliesAllOverTheSurface) {
    Form1->Fireflies[201] = {-7, 99};
    Form1->ScatterFireflies(200, Form1->Fireflies, 32, 24);
    std::set<int32_t> columns, rows;
    for (int i = 1; i <= 200; ++i) {
        const FireflyPoint p = Form1->Fireflies[i];
        ASSERT_TRUE(p.X >= 0 && p.X < 32 && p.Y >= 0 && p.Y < 24)
            << "firefly " << i << " at " << p.X << "," << p.Y;
        columns.insert(p.X);
        rows.insert(p.Y);
    }
    EXPECT_GT(columns.size(), 16u);
    EXPECT_GT(rows.size(), 12u);
    EXPECT_EQ(Form1->Fireflies[201].X, -7);
    EXPECT_EQ(Form1->Fireflies[201].Y, 99);
}

// An axis of size 0 puts every firefly at 0 on it, without dividing by it.
TEST_F(FireflyTest, ZeroSizesPutEveryFireflyAtZeroOnThatAxis) {
    Form1->ScatterFireflies(200, Form1->Fireflies, 0, 24);
    std::set<int32_t> rows;
    for (int i = 1; i <= 200; ++i) {
        EXPECT_EQ(Form1->Fireflies[i].X, 0);
        rows.insert(Form1->Fireflies[i].Y);
    }
    EXPECT_GT(rows.size(), 12u);
    EXPECT_TRUE(*rows.begin() >= 0 && *rows.rbegin() < 24);

    Form1->ScatterFireflies(4, Form1->Fireflies, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Form1->Fireflies[i].X, 0);
        EXPECT_EQ(Form1->Fireflies[i].Y, 0);
    }
}

TEST_F(FireflyTest, ScattersInTheSameSecondGiveTheSamePlaces) {
    Form1->ScatterFireflies(200, Form1->Fireflies, 32, 24);
    std::vector<std::pair<int32_t, int32_t>> first;
    for (int i = 1; i <= 200; ++i)
        first.emplace_back(Form1->Fireflies[i].X, Form1->Fireflies[i].Y);
    std::rand();  // whatever happened in between
    Form1->ScatterFireflies(200, Form1->Fireflies, 32, 24);
    for (int i = 1; i <= 200; ++i)
        EXPECT_EQ(std::pair(Form1->Fireflies[i].X, Form1->Fireflies[i].Y), first[i - 1]);

    SetClockForTesting([] { return kSecond + 1; });
    Form1->ScatterFireflies(200, Form1->Fireflies, 32, 24);
    int same = 0;
    for (int i = 1; i <= 200; ++i)
        same += std::pair(Form1->Fireflies[i].X, Form1->Fireflies[i].Y) == first[i - 1];
    EXPECT_LT(same, 200);
}

// However large the count, only the 500 slots are ever read or written.
TEST_F(FireflyTest, CountsBeyondTheSlotsStayWithinThem) {
    const FireflyPoint guard = Form1->Fireflies[0];
    Form1->ScatterFireflies(INT32_MAX, Form1->Fireflies, 32, 24);
    EXPECT_EQ(Form1->Fireflies[0].X, guard.X);
    EXPECT_EQ(Form1->Fireflies[0].Y, guard.Y);
    int32_t step = 0, pattern = 1;
    Form1->GlowFireflies(INT32_MAX, Form1->Fireflies, pattern, step, 1);
    EXPECT_EQ(step, 1);
}

}  // namespace
