// The saver's settings declared once: for each, the scene's field and the display
// module's option it goes by, its line in the settings file, its default, its
// limits and the step of the dialog's arrow. The scene's defaults, the dialog's
// arrows and the module's options all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "SettingsFile.h"

// The values the dialog and the defaults give the switches SeaCycleOn, GlowOn and
// SpawnOn. The tick counts a switch as on when it is above 0.
constexpr int32_t kSwitchOn = 1;
constexpr int32_t kSwitchOff = -1;

struct SettingLimits {
    const char* name;    // the scene's field
    const char* option;  // the display module's option
    int32_t line;        // in the settings file, from 1
    // As the file stores them.
    int32_t defaultValue;
    int32_t lowest;
    int32_t highest;
    // What the dialog and the module show is the stored value plus this: the
    // swimmer count is stored as the last swimmer's number.
    int32_t shownOffset;
    // The dialog arrow's step; none for an on/off setting (a check box).
    int32_t arrowStep;
    int32_t& (*field)(const SettingsFields& fields);

    bool IsSwitch() const { return arrowStep == 0; }
};

constexpr size_t kSettingCount = 11;

// The limits and the arrow steps the settings share.
constexpr int32_t kLongestPeriod = 500;
constexpr int32_t kLongestShortPeriod = 100;
constexpr int32_t kCountStep = 5;
constexpr int32_t kPeriodStep = 5;
constexpr int32_t kShortPeriodStep = 1;
constexpr int32_t kSwimmerStep = 1;
constexpr int32_t kNoArrow = 0;

// Every setting, in the order of the file's lines.
// clang-format off
inline constexpr std::array<SettingLimits, kSettingCount> kSettings = {{
    {"FireflyCount", "fireflies", 1, 200, 0, kMaxFireflyCount, 0, kCountStep,
     [](const SettingsFields& f) -> int32_t& { return f.FireflyCount; }},
    {"GlowPeriod", "glow-period", 2, 10, 0, kLongestShortPeriod, 0, kShortPeriodStep,
     [](const SettingsFields& f) -> int32_t& { return f.GlowPeriod; }},
    {"SpawnPeriod", "scatter-period", 3, 100, 0, kLongestPeriod, 0, kPeriodStep,
     [](const SettingsFields& f) -> int32_t& { return f.SpawnPeriod; }},
    {"SeaPeriod", "sea-period", 4, 170, 0, kLongestPeriod, 0, kPeriodStep,
     [](const SettingsFields& f) -> int32_t& { return f.SeaPeriod; }},
    {"GlowOn", "glow", 5, kSwitchOn, kSwitchOff, kSwitchOn, 0, kNoArrow,
     [](const SettingsFields& f) -> int32_t& { return f.GlowOn; }},
    {"SpawnOn", "scatter", 6, kSwitchOn, kSwitchOff, kSwitchOn, 0, kNoArrow,
     [](const SettingsFields& f) -> int32_t& { return f.SpawnOn; }},
    {"SeaCycleOn", "sea-cycle", 7, kSwitchOn, kSwitchOff, kSwitchOn, 0, kNoArrow,
     [](const SettingsFields& f) -> int32_t& { return f.SeaCycleOn; }},
    {"LastSwimmer", "swimmers", 8, 0, 0, kMaxLastSwimmer, 1, kSwimmerStep,
     [](const SettingsFields& f) -> int32_t& { return f.LastSwimmer; }},
    {"MovePeriod[0]", "swimmer1-period", 9, 10, 0, kLongestShortPeriod, 0, kShortPeriodStep,
     [](const SettingsFields& f) -> int32_t& { return f.MovePeriod[0]; }},
    {"MovePeriod[1]", "swimmer2-period", 10, 10, 0, kLongestShortPeriod, 0, kShortPeriodStep,
     [](const SettingsFields& f) -> int32_t& { return f.MovePeriod[1]; }},
    {"MovePeriod[2]", "swimmer3-period", 11, 10, 0, kLongestShortPeriod, 0, kShortPeriodStep,
     [](const SettingsFields& f) -> int32_t& { return f.MovePeriod[2]; }},
}};
// clang-format on

// The setting of that field name (MovePeriod[1] for the second swimmer's
// period), found while compiling: a name that is none fails the build.
consteval const SettingLimits& SettingNamed(std::string_view name) {
    for (const SettingLimits& setting : kSettings)
        if (name == setting.name) return setting;
    throw std::invalid_argument("no setting has that name");
}

// Sets every field to its default.
void SetDefaults(const SettingsFields& fields);
