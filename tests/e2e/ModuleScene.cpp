#include "ModuleScene.h"

#include <sstream>

#include "Sprites.h"

namespace {

constexpr int kSeaLevels = 13;
constexpr uint32_t kWhite = 0xFFFFFF;
// Fireflies blink over the swimmer too: most of its picture is enough.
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
    SceneReading reading;
    int pictured = 0, matching = 0;
    for (int y = 0; y < raised.height; ++y)
        for (int x = 0; x < raised.width; ++x) {
            const uint32_t rgb = raised.Pixel(x, y);
            const int px = swimmerX + x, py = swimmerY + y;
            if (rgb == 0 || px >= part.width || py >= part.height) continue;
            ++pictured;
            matching += part.Pixel(px, py) == rgb ? 1 : 0;
        }
    reading.swimmer = matching >= kSwimmerShare * pictured;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            const bool inSwimmer = x >= swimmerX && x < swimmerX + raised.width && y >= swimmerY &&
                                   y < swimmerY + raised.height;
            const uint32_t rgb = part.Pixel(x, y);
            if (IsSea(rgb))
                ++reading.seaPixels;
            else if (!inSwimmer)
                ++(rgb == kWhite ? reading.whitePixels : reading.otherPixels);
        }
    return reading;
}

bool ShowsScene(const Image& part, const SceneReading& reading) {
    return reading.whitePixels == 0 && reading.swimmer && reading.otherPixels > 0 &&
           reading.seaPixels > part.width * part.height / 2;
}
