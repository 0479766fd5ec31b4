// The table of stand-in fonts, installed in the toolkit once.
#include "FontSubstitutes.h"

#include <mutex>

namespace {

struct Substitute {
    const char* windowsName;
    const char* localName;
};

// The IPA fonts keep the glyph widths and line heights of the fonts they stand
// for, so captions fit the places laid out for them.
constexpr Substitute kSubstitutes[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
};

}  // namespace

QFont FontOf(const std::string& name, int32_t pixelHeight) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (const Substitute& s : kSubstitutes)
            QFont::insertSubstitution(QString::fromUtf8(s.windowsName), s.localName);
    });
    QFont font(QString::fromStdString(name));
    if (pixelHeight > 0) font.setPixelSize(pixelHeight);
    return font;
}
