// The creature pictures as the program is built with them, read from the
// project's sprite files so a test can tell what the screen should show.
#pragma once

#include <string>

#include "Image.h"

// "raised", "spread" or "lowered": the 48 x 64 picture with its black background.
// Throws std::runtime_error when the file cannot be read.
Image LoadSprite(const std::string& name);
