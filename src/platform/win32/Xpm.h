// Pictures in XPM form, read into 32-bit pixels: the program's sprites and icon.
#pragma once

#include <cstdint>
#include <vector>

struct XpmPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0xffRRGGBB, row by row; 0 where transparent
    std::vector<bool> transparent;
};

// Reads a picture whose colours are given as "#RRGGBB" or "None". Throws
// Exception on a picture it cannot read.
XpmPicture ReadXpm(const char* const* xpm);
