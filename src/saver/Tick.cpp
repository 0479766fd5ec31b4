// The animation tick: every 60 ms the same six phases in a fixed order, each timed
// phase keeping its own counter, so the sea, the blinking, every swimmer and the
// re-scatter keep independent periods counted in ticks.
#include <algorithm>
#include <cstdlib>

#include "Clock.h"
#include "Counter.h"
#include "Zenuva1.h"

namespace {
// Ticks between whole-surface repaints while the sea colour stands still; the
// counter restarts from 0, so the repaint comes every 10001 ticks.
constexpr int32_t kRepaintTicks = 10000;
}  // namespace

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    if (SeaCycleOn > 0) {
        Increment(SeaCount);
        if (SeaCount > SeaPeriod) {
            SeaLevel = StepSeaColor(SeaPhase);
            GlowFireflies(FireflyCount, Fireflies, GlowPattern, GlowStep, SeaPhase);
            PaintSea();
            for (int32_t i = 0; i <= LastActiveSwimmer(); ++i)
                DrawSwimmer(Frame[i], SpriteWidth, SpriteHeight, PosX[i], PosY[i]);
            SeaCount = 1;
        }
    }

    if (GlowOn > 0) {
        Increment(GlowCount);
        if (GlowCount > GlowPeriod) {
            GlowFireflies(FireflyCount, Fireflies, GlowPattern, GlowStep, SeaPhase);
            GlowCount = 1;
        }
    }

    // Every tick of the same second draws the same numbers.
    std::srand(static_cast<unsigned>(CurrentTime()));

    for (int32_t i = 0; i <= LastActiveSwimmer(); ++i)
        MoveSwimmer(i);

    if (SpawnOn > 0) {
        Increment(SpawnCount);
        if (SpawnCount > SpawnPeriod) {
            // While the fireflies blink, a re-scatter waits for the start of a blink.
            if (GlowOn <= 0 || GlowStep == 1) {
                ScatterFireflies(FireflyCount, Fireflies, ScreenWidth, ScreenHeight);
                GlowFireflies(FireflyCount, Fireflies, GlowPattern, GlowStep, SeaPhase);
                SpawnCount = 1;
            } else {
                SpawnCount = SpawnCount - 1;
            }
        }
    }

    if (SeaCycleOn < 0) {
        Increment(RepaintCount);
        if (RepaintCount > kRepaintTicks) {
            PaintSea();
            RepaintCount = 0;
        }
    }
}

int64_t TForm1::QuietTicksAhead() const {
    int64_t quiet = INT64_MAX;
    const auto atMost = [&quiet](int64_t ticks) { quiet = std::min(quiet, ticks); };
    if (SeaCycleOn > 0) atMost(TicksBeforeAction(SeaCount, SeaPeriod));
    if (GlowOn > 0) atMost(TicksBeforeAction(GlowCount, GlowPeriod));
    for (int32_t i = 0; i <= LastActiveSwimmer(); ++i)
        atMost(TicksBeforeAction(MoveCount[i], MovePeriod[i]));
    if (SpawnOn > 0) {
        // A re-scatter that is due but waits for the start of a blink waits
        // quietly: only a blink, itself an action, can end the wait.
        const int64_t ticks = TicksBeforeAction(SpawnCount, SpawnPeriod);
        const bool waitsForBlink = GlowOn > 0 && GlowStep != 1;
        if (ticks > 0 || !waitsForBlink) atMost(ticks);
    }
    if (SeaCycleOn < 0) atMost(TicksBeforeAction(RepaintCount, kRepaintTicks));
    return quiet;
}
