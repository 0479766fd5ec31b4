// The sea fireflies: up to 500 five-pixel plus-shaped dots that blink together
// through nine steps in one random colour pattern per blink.
#include <algorithm>
#include <cstdlib>

#include "Clock.h"
#include "Zenuva1.h"

namespace {

constexpr int32_t kBlinkSteps = 9;
constexpr int32_t kPeakStep = 5;
constexpr int32_t kPeakFactor = kPeakStep - 1;
constexpr int32_t kPatterns = 10;
constexpr int32_t kFullChannel = 255;
// A channel the pattern leaves alone is 10 per sea level; a lifted one starts 50
// above that and rises towards kFullChannel.
constexpr int32_t kBasePerSeaLevel = 10;
constexpr int32_t kLiftAboveBase = 50;

// Brightness units added per blink step: up to the peak and back down.
int32_t BlinkFactor(int32_t step) { return step <= kPeakStep ? step - 1 : kBlinkSteps - step; }

struct LiftedChannels {
    bool red, green, blue;
};

// Patterns 1 to 6 lift one or two channels; 7 to 10 (and anything else) all three.
LiftedChannels ChannelsOfPattern(int32_t pattern) {
    switch (pattern) {
        case 1: return {true, false, false};
        case 2: return {false, true, false};
        case 3: return {false, false, true};
        case 4: return {true, true, false};
        case 5: return {true, false, true};
        case 6: return {false, true, true};
        default: return {true, true, true};
    }
}

// Slots 1 to count are used, and there are only 500 of them, whatever count says.
int32_t UsableSlots(int32_t count) { return std::min(count, kFireflySlots); }

}  // namespace

void TForm1::ScatterFireflies(int32_t count, FireflyPoint* points, int32_t width, int32_t height) {
    std::srand(static_cast<unsigned>(CurrentTime()));
    for (int32_t i = 1; i <= UsableSlots(count); ++i) {
        const int32_t x = width != 0 ? std::rand() % width : 0;
        const int32_t y = height != 0 ? std::rand() % height : 0;
        points[i] = {x, y};
    }
}

void TForm1::GlowFireflies(int32_t count, const FireflyPoint* points, int32_t& pattern,
                           int32_t& step, int32_t seaPhase) {
    step = step + 1;
    if (step > kBlinkSteps) step = 1;
    const int32_t level = SeaLevelOfPhase(seaPhase);
    const int32_t base = kBasePerSeaLevel * level;
    const int32_t bright = base + kLiftAboveBase;
    if (step == 1) pattern = std::rand() % kPatterns + 1;

    const LiftedChannels lifted = ChannelsOfPattern(pattern);
    // The unit is truncated before it is multiplied: the peak stays at or below
    // kFullChannel.
    const int32_t unit = (kFullChannel - bright) / kPeakFactor;
    const int32_t lift = bright + BlinkFactor(step) * unit;
    auto channel = [&](bool isLifted) {
        return static_cast<uint32_t>(std::min(isLifted ? lift : base, kFullChannel));
    };
    const TColor colour = RGB(channel(lifted.red), channel(lifted.green), channel(lifted.blue));

    TCanvas& canvas = Form1->Image1->Canvas();
    for (int32_t i = 1; i <= UsableSlots(count); ++i) {
        const int32_t x = points[i].X;
        const int32_t y = points[i].Y;
        canvas.SetPixel(x, y - 1, colour);
        canvas.SetPixel(x - 1, y, colour);
        canvas.SetPixel(x, y, colour);
        canvas.SetPixel(x + 1, y, colour);
        canvas.SetPixel(x, y + 1, colour);
    }
}
