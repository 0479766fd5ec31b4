// Reading the sprite files with Qt's image reader. Pixels with no colour of
// their own (transparent) count as the black background.
#include "Sprites.h"

#include <QImage>
#include <QString>
#include <stdexcept>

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
