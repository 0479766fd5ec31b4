// A picture as the tests compare them: a grid of 0xRRGGBB pixels, from the
// screen or built from what the screen should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of screen pixels, right and bottom exclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // row by row, 0xRRGGBB

    Image() = default;
    Image(int w, int h, uint32_t fill = 0x000000);

    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void SetPixel(int x, int y, uint32_t rgb) { pixels[static_cast<size_t>(y) * width + x] = rgb; }
    void Fill(int x, int y, int w, int h, uint32_t rgb);  // clipped, right and bottom exclusive
    // Lays a sprite picture over this one: its non-black pixels replace these,
    // its black background leaves them as they are. Clipped at the edges.
    void DrawSprite(const Image& picture, int x, int y);
    Image Crop(int x, int y, int w, int h) const;  // the part outside reads black
    // How many pixels have the colour.
    int Count(uint32_t rgb) const;
    // Each pixel as a square of scale x scale pixels, as a scaled desktop shows it.
    Image Enlarged(int scale) const;
    // The picture this one enlarges: empty where some square of scale x scale
    // pixels is not of one colour, or the size is not a multiple of the scale.
    Image Shrunk(int scale) const;
    // Binary PPM, for looking at a failure afterwards.
    bool WritePpm(const std::string& path) const;

    friend bool operator==(const Image&, const Image&) = default;
};

// Empty when the two agree; else how many pixels differ, their bounding box and
// the first few, as "(x,y) is RRGGBB, expected RRGGBB".
std::string DescribeDifferences(const Image& actual, const Image& expected, int listed = 8);
