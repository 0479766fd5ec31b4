// The swimmers' walk: overlaps, wrap-around at the edges, the erase of the old box
// and the order in which neighbours and the mover are redrawn.
#include <climits>
#include <cstdlib>

#include "SceneFixture.h"

namespace {

class MovementTest : public SceneTest {
  protected:
    // Arranges for swimmer i's next move to land exactly on (newX, newY): the
    // random steps of a known seed, less the drift, lead there from the start.
    void AimMove(int32_t i, int64_t newX, int64_t newY, int32_t driftX = 3, int32_t driftY = 4) {
        seed_ = seed_ * 7 + 1;
        std::srand(seed_);
        const int32_t stepX = std::rand() % 10 + 1;
        const int32_t stepY = std::rand() % 10 + 1;
        Form1->DriftX = driftX;
        Form1->DriftY = driftY;
        Form1->TurnCount[i] = 0;
        Form1->MovePeriod[i] = 0;
        Form1->MoveCount[i] = 0;
        Form1->PosX[i] = static_cast<int32_t>(newX - stepX + driftX);
        Form1->PosY[i] = static_cast<int32_t>(newY - stepY + driftY);
    }
    void Move(int32_t i) {
        std::srand(seed_);
        Form1->MoveSwimmer(i);
    }
    // Draws as a move does, for comparison: the old box erased, then the draws.
    void Replay(int32_t oldX, int32_t oldY, std::initializer_list<int32_t> order) {
        TCanvas& canvas = Form1->Image1->Canvas();
        canvas.Brush.Color = SeaColor(Form1->SeaLevel);
        canvas.FillRect({oldX, oldY, oldX + 48, oldY + 64});
        for (int32_t k : order)
            Form1->DrawSwimmer(Form1->Frame[k], 48, 64, Form1->PosX[k], Form1->PosY[k]);
    }
    unsigned seed_ = 1;
};

TEST_F(SceneTest, OverlapsNeedASharedPixelNotATouch) {
    CreateScene(640, 480);
    const struct {
        int32_t dx, dy;
        bool overlaps;
    } cases[] = {{0, 0, true},
                 {47, 0, true},
                 {48, 0, false},
                 {-47, 0, true},
                 {-48, 0, false},
                 {0, 63, true},
                 {0, 64, false},
                 {0, -63, true},
                 {0, -64, false},
                 {47, 63, true},
                 {47, 64, false},
                 {-48, -63, false},
                 {INT32_MAX - 200, 0, false},
                 {-300, INT32_MIN + 300, false}};
    for (const auto& c : cases) {
        Form1->PosX[1] = 200 + c.dx;
        Form1->PosY[1] = 200 + c.dy;
        int32_t list[3] = {-1, -1, -1};
        const int32_t last =
            Form1->FindOverlaps(0, 200, 200, 48, 64, 1, list, Form1->PosX, Form1->PosY);
        EXPECT_EQ(last, c.overlaps ? 0 : TForm1::kNoOverlap) << c.dx << "," << c.dy;
        if (c.overlaps) {
            EXPECT_EQ(list[0], 1);
        }
    }
}

TEST_F(SceneTest, OverlapsListNeighboursInOrderLeavingOutTheMoverAndTheInactive) {
    CreateScene(640, 480);
    for (int i = 0; i < 3; ++i)
        Form1->PosX[i] = Form1->PosY[i] = 100 + i;
    int32_t list[3] = {};
    EXPECT_EQ(Form1->FindOverlaps(1, 100, 100, 48, 64, 2, list, Form1->PosX, Form1->PosY), 1);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(Form1->FindOverlaps(1, 100, 100, 48, 64, 1, list, Form1->PosX, Form1->PosY), 0);
    EXPECT_EQ(Form1->FindOverlaps(0, 100, 100, 48, 64, 0, list, Form1->PosX, Form1->PosY),
              TForm1::kNoOverlap);
    EXPECT_EQ(Form1->FindOverlaps(0, 100, 100, 48, 64, -1, list, Form1->PosX, Form1->PosY),
              TForm1::kNoOverlap);
    // A last swimmer beyond the slots examines the three there are.
    EXPECT_EQ(Form1->FindOverlaps(2, 100, 100, 48, 64, 99, list, Form1->PosX, Form1->PosY), 1);
}

// Off one edge, onto the other: to 0 past the right or bottom, to the far edge past
// the left or top; the tests are strict.
TEST_F(MovementTest, WrapsAroundTheEdges) {
    CreateScene(320, 240);
    const struct {
        int64_t newX, newY;
        int32_t wrappedX, wrappedY;
    } cases[] = {
        {321, 241, 0, 0},     {322, 100, 0, 100},   {320, 240, 320, 240}, {-48, -64, -48, -64},
        {-49, -65, 320, 240}, {-50, 100, 320, 100}, {0, 0, 0, 0},         {100, -65, 100, 240},
        {100, 241, 100, 0},   {319, 239, 319, 239},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.newX) + "," + std::to_string(c.newY));
        AimMove(0, c.newX, c.newY);
        Move(0);
        EXPECT_EQ(Form1->PosX[0], c.wrappedX);
        EXPECT_EQ(Form1->PosY[0], c.wrappedY);
    }
}

TEST_F(MovementTest, ErasesTheOldBoxAndDrawsTheMoverAtItsNewPlace) {
    CreateScene(320, 240);
    Form1->SeaLevel = 1;
    AimMove(0, 150, 120);
    const int32_t oldX = Form1->PosX[0], oldY = Form1->PosY[0];
    const auto before = Snapshot();
    Move(0);
    const auto after = Snapshot();
    EXPECT_EQ(Form1->Frame[0], 1);
    Restore(before);
    Replay(oldX, oldY, {0});
    EXPECT_EQ(Snapshot(), after);
    // The erased part of the old box shows the sea on the black of construction.
    EXPECT_EQ(At(oldX, oldY), SeaColor(1));
}

// Overlapped neighbours are drawn in ascending order, each followed by the mover,
// so the mover ends on top.
TEST_F(MovementTest, RedrawsNeighbourMoverNeighbourMover) {
    CreateScene(320, 240, SettingsTextWith([](SettingsFields& s) { s.LastSwimmer = 2; }));
    // Swimmers 0 and 2 overlap each other (the tail of one over the head of the
    // other) where the mover does not reach, so the order of their redraws shows.
    Form1->Frame[0] = Form1->Frame[2] = 1;
    Form1->PosX[0] = 100, Form1->PosY[0] = 100;
    Form1->PosX[2] = 100, Form1->PosY[2] = 130;
    AimMove(1, 140, 120);
    const int32_t oldX = Form1->PosX[1], oldY = Form1->PosY[1];
    const auto before = Snapshot();
    Move(1);
    const auto after = Snapshot();

    Restore(before);
    Replay(oldX, oldY, {0, 1, 2, 1});
    EXPECT_EQ(Snapshot(), after);
    // The order shows: the other way round leaves another picture.
    Restore(before);
    Replay(oldX, oldY, {2, 1, 0, 1});
    EXPECT_NE(Snapshot(), after);
}

TEST_F(MovementTest, NeighbourOfTheOldBoxOnlyIsNotRedrawn) {
    CreateScene(320, 240, SettingsTextWith([](SettingsFields& s) { s.LastSwimmer = 1; }));
    // A drift against the step makes the move go 6 to 15 pixels right.
    AimMove(0, 150, 100, -5, 0);
    const int32_t oldX = Form1->PosX[0], oldBottom = Form1->PosY[0] + 64;
    // Swimmer 1 ends where the new box begins: it overlaps the old box only.
    Form1->Frame[1] = 0;  // wings raised: the widest picture
    Form1->PosX[1] = 150 - 48, Form1->PosY[1] = 100;
    Form1->DrawSwimmer(0, 48, 64, 150 - 48, 100);
    const auto before = Snapshot();
    Move(0);
    int creature = 0;
    for (int32_t y = 100; y < oldBottom; ++y)
        for (int32_t x = oldX; x < 150; ++x) {
            ASSERT_EQ(At(x, y), SeaColor(1)) << x << "," << y;
            creature += before[static_cast<size_t>(y) * 320 + x] != clBlack;
        }
    EXPECT_GT(creature, 0) << "part of swimmer 1 lay in the old box";
}

TEST_F(MovementTest, AMoveEndsTheGraceStateOnly) {
    CreateScene(320, 240);
    for (const auto& [mode, after] : {std::pair{ModeGrace, ModeWatching},
                                      {ModeWatching, ModeWatching},
                                      {ModeDialog, ModeDialog}}) {
        Form1->Mode = mode;
        AimMove(0, 150, 120);
        Move(0);
        EXPECT_EQ(Form1->Mode, after) << "from " << mode;
    }
}

// Every eleventh move of a swimmer draws a new drift of 1 to 10 pixels each way,
// which offsets its step; the moves between keep the drift they find.
TEST_F(MovementTest, EveryEleventhMoveDrawsANewDrift) {
    CreateScene(320, 240);
    constexpr int32_t kOldDrift = 50;  // more than any drift drawn
    const struct {
        const char* name;
        int32_t turnCount;  // before the move
        bool newDrift;
    } cases[] = {{"tenth move", 9, false}, {"eleventh move", 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1->PosX[0] = 150, Form1->PosY[0] = 120;
        Form1->DriftX = Form1->DriftY = kOldDrift;
        Form1->TurnCount[0] = c.turnCount;
        Form1->MoveCount[0] = Form1->MovePeriod[0];  // the move is due on this tick
        Form1->MoveSwimmer(0);
        EXPECT_EQ(Form1->MoveCount[0], 1);
        EXPECT_EQ(Form1->TurnCount[0], c.newDrift ? 1 : c.turnCount + 1);
        const int32_t driftX = Form1->DriftX, driftY = Form1->DriftY;
        if (c.newDrift) {
            EXPECT_TRUE(driftX >= 1 && driftX <= 10 && driftY >= 1 && driftY <= 10)
                << driftX << "," << driftY;
        } else {
            EXPECT_EQ(driftX, kOldDrift);
            EXPECT_EQ(driftY, kOldDrift);
        }
        // The random step, 1 to 10 pixels right and down, less the drift.
        const int32_t stepX = Form1->PosX[0] - 150 + driftX, stepY = Form1->PosY[0] - 120 + driftY;
        EXPECT_TRUE(stepX >= 1 && stepX <= 10 && stepY >= 1 && stepY <= 10)
            << stepX << "," << stepY;
    }
}

}  // namespace
