// The size of a screen in pixels; 640 x 480 unless a test needs another.
#pragma once

struct ScreenSize {
    int width = 640;
    int height = 480;
};
