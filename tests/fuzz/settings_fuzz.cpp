// Fuzz entry for the settings file's reader: any bytes as the file's text, starting
// from the defaults. Aborts when a reading breaks a promise the scene relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SettingsFile.h"

namespace {

SettingsFields Defaults() {
    SettingsFields fields;
    SetDefaults(fields);
    return fields;
}

bool Same(const SettingsFields& a, const SettingsFields& b) {
    return FormatSettings(a) == FormatSettings(b);
}

// Whether "%d" would convert a first value: white space, an optional sign, a digit.
bool HasFirstValue(std::string_view text) {
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SettingsFields scene = Defaults();
    ParseSettings(text, scene);

    Check(scene.LastSwimmer <= kMaxLastSwimmer);
    Check(scene.FireflyCount <= kMaxFireflyCount);
    if (!HasFirstValue(text)) Check(Same(scene, Defaults()));

    // What was read saves and reads back unchanged, over fields that all differ.
    SettingsFields again;
    for (const SettingLimits& setting : kSettings)
        setting.field(again) = setting.line;
    ParseSettings(FormatSettings(scene), again);
    Check(Same(again, scene));
    return 0;
}
