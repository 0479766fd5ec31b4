// A reader of the XPM pictures the program ships: a header line, the colour
// table, then one line of pixel keys per row.
#include "Xpm.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "Exception.h"

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;
}

// The strings come in a fixed order: header, colours, rows. A header of "2 1 3 1" means colours in
// xpm[1] to xpm[3] and the one row in xpm[4]. The array carries no length, so the caller must
// supply 1 + colours + height strings.
XpmPicture ReadXpm(const char* const* xpm) {
    XpmPicture picture;
    int colours = 0;
    int keyLength = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &picture.width, &picture.height, &colours, &keyLength) !=
            4 ||
        picture.width < 0 || picture.height < 0 || colours <= 0 || keyLength <= 0)
        throw Exception("Unreadable picture header");
    struct Colour {
        uint32_t pixel;
        bool transparent;
    };
    std::map<std::string, Colour> table;
    for (int i = 1; i <= colours; ++i) {
        const std::string line = xpm[i];
        const std::string key = line.substr(0, static_cast<size_t>(keyLength));
        // Starting at the key's last character keeps a key that itself reads " c " from being
        // taken for the colour marker.
        const size_t c = line.find(" c ", static_cast<size_t>(keyLength) - 1);
        if (c == std::string::npos) throw Exception("Unreadable picture colour");
        const std::string value = line.substr(c + 3);
        unsigned rgb = 0;
        // "None" is stored as pixel 0 with its flag set, "#FF8000" as 0xFFFF8000. The length test
        // turns away short forms such as "#F80" and values with more text behind them.
        if (value == "None")
            table[key] = {0, true};
        else if (value.size() == 7 && std::sscanf(value.c_str(), "#%6x", &rgb) == 1)
            table[key] = {kOpaque | rgb, false};
        else
            throw Exception("Unsupported picture colour " + value);
    }
    const auto count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.pixels.reserve(count);
    picture.transparent.reserve(count);
    for (int32_t y = 0; y < picture.height; ++y) {
        const char* row = xpm[1 + colours + y];
        // Checked before the loop, so that each key read below lies inside the row; characters
        // beyond the last key are ignored. With two-character keys, pixel 3 has its key at offset
        // 6.
        if (std::strlen(row) < static_cast<size_t>(picture.width) * keyLength)
            throw Exception("Short picture row");
        for (int32_t x = 0; x < picture.width; ++x) {
            const auto found = table.find(std::string(row + x * keyLength, keyLength));
            if (found == table.end()) throw Exception("Unknown picture colour key");
            picture.pixels.push_back(found->second.pixel);
            picture.transparent.push_back(found->second.transparent);
        }
    }
    return picture;
}
