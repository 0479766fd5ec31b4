// Fuzz entry for the settings file's reader: any bytes as the file's text, starting
// from the defaults. Aborts when a reading breaks a promise the scene relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SettingsFile.h"

namespace {

struct Scene {
    int32_t fireflyCount = 200, glowPeriod = 10, spawnPeriod = 100, seaPeriod = 170, glowOn = 1,
            spawnOn = 1, seaCycleOn = 1, lastSwimmer = 0;
    int32_t movePeriod[3] = {10, 10, 10};

    SettingsFields Fields() {
        return {fireflyCount, glowPeriod, spawnPeriod, seaPeriod, glowOn,
                spawnOn,      seaCycleOn, lastSwimmer, movePeriod};
    }
    bool operator==(const Scene&) const = default;
};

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
    Scene scene;
    ParseSettings(text, scene.Fields());

    Check(scene.lastSwimmer <= kMaxLastSwimmer);
    Check(scene.fireflyCount <= kMaxFireflyCount);
    if (!HasFirstValue(text)) Check(scene == Scene{});

    // What was read saves and reads back unchanged.
    Scene again{.fireflyCount = 1,
                .glowPeriod = 2,
                .spawnPeriod = 3,
                .seaPeriod = 4,
                .glowOn = 5,
                .spawnOn = 6,
                .seaCycleOn = 7,
                .lastSwimmer = 1,
                .movePeriod = {9, 10, 11}};
    ParseSettings(FormatSettings(scene.Fields()), again.Fields());
    Check(again == scene);
    return 0;
}
