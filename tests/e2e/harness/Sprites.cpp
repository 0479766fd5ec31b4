// Reading the sprite files with Qt's image reader, and finding the pictures on a
// screenshot. Pixels with no colour of their own (transparent) count as the black
// background.
#include "Sprites.h"

#include <QImage>
#include <QString>
#include <stdexcept>
#include <vector>

// Turns sprite files into plain RGB images and looks for three of them on a screenshot. LoadSprite
// stores every fully transparent pixel as 0, and FindSwimmer lets a 0 in a picture match whatever
// the screen shows there, so only coloured pixels decide a match. The pictures are read at the
// first search and shared by the later ones.
Image LoadSprite(const std::string& name) {
    const std::string path = std::string(ZENUVA_SPRITES_DIR) + "/" + name + ".xpm";
    const QImage file(QString::fromStdString(path));
    if (file.isNull()) throw std::runtime_error("cannot read the sprite " + path);
    const QImage argb = file.convertToFormat(QImage::Format_ARGB32);
    Image picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            picture.SetPixel(x, y, qAlpha(pixel) == 0 ? 0 : pixel & 0xFFFFFF);
        }
    return picture;
}

namespace {

struct SwimmerPicture {
    const char* name;
    Image image;
};

const std::vector<SwimmerPicture>& SwimmerPictures() {
    // A throw from LoadSprite leaves the static uninitialised, so the next call reads the files
    // again.
    static const std::vector<SwimmerPicture> pictures{
        {"raised", LoadSprite("raised")},
        {"spread", LoadSprite("spread")},
        {"lowered", LoadSprite("lowered")},
    };
    return pictures;
}

}  // namespace

// The right and bottom of `corners` are exclusive: left 10 and right 12 try columns 10 and 11. The
// first match wins, by picture, then row, then column.
std::optional<SwimmerPlace> FindSwimmer(const Image& screen, const Box& corners) {
    for (const SwimmerPicture& picture : SwimmerPictures())
        for (int top = corners.top; top < corners.bottom; ++top)
            for (int left = corners.left; left < corners.right; ++left) {
                bool whole = true;
                for (int y = 0; y < picture.image.height && whole; ++y)
                    for (int x = 0; x < picture.image.width && whole; ++x) {
                        const uint32_t rgb = picture.image.Pixel(x, y);
                        const int sx = left + x, sy = top + y;
                        // Skipped before the bounds check, so a picture's black margin may hang
                        // over the screen's edge while a coloured pixel may not.
                        if (rgb == 0) continue;
                        whole = sx >= 0 && sy >= 0 && sx < screen.width && sy < screen.height &&
                                screen.Pixel(sx, sy) == rgb;
                    }
                if (whole) return SwimmerPlace{left, top, picture.name};
            }
    return std::nullopt;
}
