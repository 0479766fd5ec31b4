// The sea: thirteen shades of dark blue, a 25-step cycle through them, and the
// whole-surface repaint in the current shade.
#include "Zenuva1.h"

namespace {
constexpr int32_t kSeaPhases = 25;
constexpr int32_t kBrightestLevel = 13;
}  // namespace

TColor SeaColor(int32_t level) {
    const uint32_t l = static_cast<uint32_t>(level);
    const uint32_t grey = (5u * l - 5u) & 0xFF;
    const uint32_t blue = (10u * l) & 0xFF;
    return RGB(grey, grey, blue);
}

int32_t SeaLevelOfPhase(int32_t phase) {
    return phase <= kBrightestLevel ? phase : 2 * kBrightestLevel - phase;
}

int32_t TForm1::StepSeaColor(int32_t& phase) {
    phase = phase + 1;
    if (phase > kSeaPhases) phase = 1;
    const int32_t level = SeaLevelOfPhase(phase);
    Form1->SetColor(SeaColor(level));
    return level;
}

void TForm1::PaintSea() {
    Image1->Canvas().Brush.Color = SeaColor(SeaLevel);
    Image1->Canvas().FillRect({0, 0, ScreenWidth, ScreenHeight});
}
