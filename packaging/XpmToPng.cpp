// A build-time tool: converts the program's XPM icon to the PNG that menus look up
// in the icon theme, with the toolkit the program links anyway, so that building
// the package needs no image tools of its own. The PNG carries no time stamp, so
// the same icon always gives the same bytes.
//
//   xpm_to_png <input.xpm> <output.png>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input.xpm> <output.png>\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]), "XPM");
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s as XPM\n", argv[0], argv[1]);
        return 1;
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
