// The swimmers' random walk: a random step offset by a drift all swimmers share,
// wrap-around at the screen's edges, the wing beat, the erase of the old box and
// the redraw of every neighbour the new box overlaps, the mover last.
#include <cstdlib>

#include "Counter.h"
#include "Zenuva1.h"

namespace {

constexpr int32_t kMovesPerDrift = 10;
constexpr int32_t kLongestStep = 10;
// The wing beat: raised, spread, lowered, spread.
constexpr int32_t kFramesPerBeat = 4;

// A step of 1 to kLongestStep pixels.
int32_t RandomStep() { return std::rand() % kLongestStep + 1; }

// Off one edge, onto the other. Not symmetric: past the right or bottom edge the
// box reappears wholly visible at 0; past the left or top it is parked just
// outside the far edge and drifts back into view.
int32_t Wrap(int64_t value, int32_t size, int32_t min, int32_t max) {
    if (value > max) return 0;
    if (value + size < min) return max;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t TForm1::FindOverlaps(int32_t mover, int32_t x, int32_t y, int32_t w, int32_t h,
                             int32_t last, int32_t* overlap, const int32_t* xs, const int32_t* ys) {
    int32_t lastListed = kNoOverlap;
    for (int32_t k = 0; k <= HighestSwimmerOf(last); ++k) {
        if (k == mover) continue;
        // Boxes overlap when they share a pixel; touching at a distance of exactly
        // w or h is not overlapping.
        const int64_t dx = int64_t{xs[k]} - x;
        const int64_t dy = int64_t{ys[k]} - y;
        if (dx < w && -dx < w && dy < h && -dy < h) overlap[++lastListed] = k;
    }
    return lastListed;
}

void TForm1::StepSwimmer(int32_t i) {
    const int32_t stepX = RandomStep();
    const int32_t stepY = RandomStep();
    Increment(TurnCount[i]);
    if (TurnCount[i] > kMovesPerDrift) {
        DriftX = RandomStep();
        DriftY = RandomStep();
        TurnCount[i] = 1;
    }
    const int32_t newX = Wrap(int64_t{PosX[i]} + stepX - DriftX, SpriteWidth, MinX, MaxX);
    const int32_t newY = Wrap(int64_t{PosY[i]} + stepY - DriftY, SpriteHeight, MinY, MaxY);

    const int32_t lastOverlap =
        FindOverlaps(i, newX, newY, SpriteWidth, SpriteHeight, LastSwimmer, Overlap, PosX, PosY);
    Frame[i] = (Frame[i] + 1) % kFramesPerBeat;

    TCanvas& canvas = Image1->Canvas();
    canvas.Brush.Color = SeaColor(SeaLevel);
    canvas.FillRect(RectFromCorners(PosX[i], PosY[i], int64_t{PosX[i]} + SpriteWidth,
                                    int64_t{PosY[i]} + SpriteHeight));
    PosX[i] = newX;
    PosY[i] = newY;

    if (lastOverlap == kNoOverlap)
        DrawSwimmer(Frame[i], SpriteWidth, SpriteHeight, PosX[i], PosY[i]);
    for (int32_t j = 0; j <= lastOverlap; ++j) {
        const int32_t k = Overlap[j];
        DrawSwimmer(Frame[k], SpriteWidth, SpriteHeight, PosX[k], PosY[k]);
        DrawSwimmer(Frame[i], SpriteWidth, SpriteHeight, PosX[i], PosY[i]);
    }

    if (Mode == ModeGrace) Mode = ModeWatching;
}
