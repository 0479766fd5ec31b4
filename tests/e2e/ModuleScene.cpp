#include "ModuleScene.h"

#include <sstream>
#include <unordered_set>

#include "Sprites.h"

namespace {

constexpr int kSeaLevels = 13;
constexpr uint32_t kWhite = 0xFFFFFF;
// Of the swimmer's pixels no firefly covers, the share that must show its picture.
constexpr double kSwimmerShare = 0.9;

// The thirteen sea shades, 0xRRGGBB: grey 5 (level - 1), blue 10 level.
bool IsSea(uint32_t rgb) {
    for (uint32_t level = 1; level <= kSeaLevels; ++level) {
        const uint32_t grey = 5 * level - 5;
        if (rgb == (grey << 16 | grey << 8 | 10 * level)) return true;
    }
    return false;
}

}  // namespace

std::string SceneReading::Describe() const {
    std::ostringstream text;
    text << seaPixels << " sea pixels, " << whitePixels << " white, " << otherPixels
         << " others, swimmer " << (swimmer ? "shown" : "not shown");
    if (!artifact.empty()) text << "; the picture: " << artifact;
    return text.str();
}

SceneReading ReadScene(const Image& part, int swimmerX, int swimmerY) {
    static const Image raised = LoadSprite("raised");
    const auto inSwimmer = [&](int x, int y) {
        return x >= swimmerX && x < swimmerX + raised.width && y >= swimmerY &&
               y < swimmerY + raised.height;
    };
    SceneReading reading;
    // Colours of the dots outside the swimmer's box: the fireflies', which blink
    // over the swimmer as well.
    std::unordered_set<uint32_t> dotColours;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            const uint32_t rgb = part.Pixel(x, y);
            if (IsSea(rgb))
                ++reading.seaPixels;
            else if (!inSwimmer(x, y)) {
                ++(rgb == kWhite ? reading.whitePixels : reading.otherPixels);
                if (rgb != kWhite) dotColours.insert(rgb);
            }
        }
    // The swimmer is whole where no firefly covers it. Which of its pixels a
    // firefly covers is chance, so the covered ones are left out of the share.
    int pictured = 0, matching = 0;
    for (int y = 0; y < raised.height; ++y)
        for (int x = 0; x < raised.width; ++x) {
            const uint32_t rgb = raised.Pixel(x, y);
            const int px = swimmerX + x, py = swimmerY + y;
            if (rgb == 0 || px >= part.width || py >= part.height) continue;
            const uint32_t shown = part.Pixel(px, py);
            if (shown != rgb && dotColours.contains(shown)) continue;
            ++pictured;
            matching += shown == rgb ? 1 : 0;
        }
    reading.swimmer = pictured > 0 && matching >= kSwimmerShare * pictured;
    return reading;
}

bool ShowsScene(const Image& part, const SceneReading& reading) {
    return reading.whitePixels == 0 && reading.swimmer && reading.otherPixels > 0 &&
           reading.seaPixels > part.width * part.height / 2;
}
