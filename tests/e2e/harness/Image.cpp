// Building, comparing and saving the test pictures.
#include "Image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The mask keeps the value to six digits, which fit the buffer with the closing null: 0x00FF80
// gives "00FF80".
std::string Hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFF);
    return text;
}

}  // namespace

// Widening before the multiplication keeps the pixel count from being computed in int.
Image::Image(int w, int h, uint32_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// The loop bounds do the clipping: Fill(-2, 0, 5, 1, rgb) sets columns 0 to 2, and a rectangle
// wholly outside sets nothing.
void Image::Fill(int x, int y, int w, int h, uint32_t rgb) {
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, width); ++column)
            SetPixel(column, row, rgb);
}

void Image::DrawSprite(const Image& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            const int tx = x + px, ty = y + py;
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            // Black stands for transparent, so a sprite cannot paint a black pixel.
            if (const uint32_t rgb = picture.Pixel(px, py); rgb != 0) SetPixel(tx, ty, rgb);
        }
}

int Image::Count(uint32_t rgb) const {
    int count = 0;
    for (uint32_t pixel : pixels)
        count += pixel == rgb;
    return count;
}

// Integer division maps each target pixel back to its source: at scale 2, columns 4 and 5 both
// read column 2.
Image Image::Enlarged(int scale) const {
    Image large(width * scale, height * scale);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            large.SetPixel(x, y, Pixel(x / scale, y / scale));
    return large;
}

// Takes the top left pixel of each square, then enlarges the result and compares it with this
// picture, which proves that every square has one colour. At scale 2 a 4x2 picture gives 2x1, but
// a single odd pixel makes the result empty. The scale must not be 0.
Image Image::Shrunk(int scale) const {
    if (width % scale != 0 || height % scale != 0) return {};
    Image small(width / scale, height / scale);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            small.SetPixel(x, y, Pixel(x * scale, y * scale));
    if (small.Enlarged(scale) != *this) return {};
    return small;
}

Image Image::Crop(int x, int y, int w, int h) const {
    // Starts out black, and pixels outside the source are skipped: Crop(-1, 0, 3, 1) leaves column
    // 0 black and copies source columns 0 and 1 into 1 and 2.
    Image part(w, h);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const int sx = x + px, sy = y + py;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                part.SetPixel(px, py, Pixel(sx, sy));
        }
    return part;
}

bool Image::WritePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t rgb : pixels) {
        // Each cast keeps the low eight bits, so 0x123456 is written as the bytes 12, 34, 56 in
        // hex.
        const char bytes[3] = {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8),
                               static_cast<char>(rgb)};
        out.write(bytes, 3);
    }
    // A failed open or write leaves the stream in its failed state, so one check after the loop
    // covers them.
    return static_cast<bool>(out);
}

std::string DescribeDifferences(const Image& actual, const Image& expected, int listed) {
    std::ostringstream out;
    // The pixel loop reads both pictures at the same coordinates, so it needs equal sizes.
    if (actual.width != expected.width || actual.height != expected.height) {
        out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
            << "x" << expected.height;
        return out.str();
    }
    // The box starts inside out, so the first difference sets all four edges: one at (3,5) gives x
    // 3..3, y 5..5. Unlike Box, its right and bottom are inclusive.
    int count = 0, left = actual.width, top = actual.height, right = -1, bottom = -1;
    std::ostringstream first;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            if (actual.Pixel(x, y) == expected.Pixel(x, y)) continue;
            // The limit applies only to the lines listed; the count and the box still take in
            // every difference.
            if (count++ < listed)
                first << "\n  (" << x << "," << y << ") is " << Hex(actual.Pixel(x, y))
                      << ", expected " << Hex(expected.Pixel(x, y));
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (count == 0) return {};
    out << count << " pixels differ, within x " << left << ".." << right << ", y " << top << ".."
        << bottom << ":" << first.str();
    return out.str();
}
