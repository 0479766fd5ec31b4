// The creature pictures as the program is built with them, read from the
// project's sprite files so a test can tell what the screen should show, and
// found again on a screenshot.
#pragma once

#include <optional>
#include <string>

#include "Image.h"

// "raised", "spread" or "lowered": the 48 x 64 picture with its black background.
// Throws std::runtime_error when the file cannot be read.
Image LoadSprite(const std::string& name);

// Where a swimmer stands whole on the screen, and with which picture.
struct SwimmerPlace {
    int x = 0, y = 0;
    std::string picture;  // "raised", "spread" or "lowered"
};

// A top-left corner among `corners` where one of the three pictures stands on the
// screen whole: every one of its coloured pixels there.
std::optional<SwimmerPlace> FindSwimmer(const Image& screen, const Box& corners);
