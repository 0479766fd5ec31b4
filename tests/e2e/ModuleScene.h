// Reading the display module's scene off a part of the screen: how much of it is
// sea, whether a swimmer stands whole at a place, and how many dots are neither
// sea nor swimmer (fireflies, or whatever showed before the module drew).
#pragma once

#include <string>

#include "Image.h"

struct SceneReading {
    int seaPixels = 0;
    // Outside the swimmer's box (whose picture has a white outline): white, as
    // the screen showed before the module drew, and any other colour but the sea's.
    int whitePixels = 0;
    int otherPixels = 0;
    bool swimmer = false;
    std::string artifact;  // where the part was saved, when it was
    std::string Describe() const;
};

// The part of the screen the module draws, with its first swimmer's top-left
// corner at (swimmerX, swimmerY) in that part, showing its first picture.
SceneReading ReadScene(const Image& part, int swimmerX, int swimmerY);

// Whether the reading shows the scene: mostly sea, the swimmer, and fireflies;
// nothing of the white the part showed before.
bool ShowsScene(const Image& part, const SceneReading& reading);
