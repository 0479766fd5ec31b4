// The saver's settings declared once: the scene's fields that hold them, and for
// each the display module's option it goes by, its line in the settings file, its
// default, its limits, the dialog control that edits it and that control's step.
// The settings file's reader and writer, the scene's defaults, the dialog's
// controls and the module's options all loop over this table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>

// Room in the scene: swimmer slots 0 to 2, and firefly slots 1 to 500.
constexpr int32_t kSwimmerSlots = 3;
constexpr int32_t kFireflySlots = 500;
// The largest values the scene has room for.
constexpr int32_t kMaxLastSwimmer = kSwimmerSlots - 1;
constexpr int32_t kMaxFireflyCount = kFireflySlots;

// The values the dialog and the defaults give a switch (SeaCycleOn, GlowOn,
// SpawnOn). The tick counts a switch as on when it is above 0.
constexpr int32_t kSwitchOn = 1;
constexpr int32_t kSwitchOff = -1;

// The scene's settings: the saver window's fields that the settings file keeps,
// the dialog edits and the display module's options set. Every field is a setting
// of the table below, and only those are.
struct SettingsFields {
    int32_t FireflyCount = 0;
    int32_t GlowPeriod = 0;
    int32_t SpawnPeriod = 0;  // ticks between re-scatters of the fireflies
    int32_t SeaPeriod = 0;
    int32_t GlowOn = 0;
    int32_t SpawnOn = 0;
    int32_t SeaCycleOn = 0;
    int32_t LastSwimmer = 0;  // the number of swimmers less one
    int32_t MovePeriod[kSwimmerSlots] = {};
};

struct SettingLimits {
    const char* name;    // the scene's field
    const char* option;  // the display module's option
    int32_t line;        // in the settings file, from 1
    // As the file stores them.
    int32_t defaultValue;
    int32_t lowest;
    int32_t highest;
    // A count of the scene's slots, which it loops over: the settings file's
    // reader keeps it at most highest. Below lowest it means none, which is safe.
    bool countsSlots;
    // What the dialog and the module show is the stored value plus this: the
    // swimmer count is stored as the last swimmer's number.
    int32_t shownOffset;
    // The dialog control that edits it, by its number: UpDownN with EditN beside
    // it for a number, CheckBoxN for a switch. Settings that share an arrow
    // control are shown one at a time, the one the radio buttons choose.
    int32_t control;
    // The dialog arrow's step; none for a switch (a check box).
    int32_t arrowStep;
    int32_t& (*field)(SettingsFields& fields);

    constexpr bool IsSwitch() const { return arrowStep == kNoArrow; }
    // The field's value; the copy lets the accessor name the field of any fields.
    int32_t ValueIn(SettingsFields fields) const { return field(fields); }

    static constexpr int32_t kNoArrow = 0;
};

// The limits and the arrow steps the settings share.
constexpr int32_t kLongestPeriod = 500;
constexpr int32_t kLongestShortPeriod = 100;
constexpr int32_t kCountStep = 5;
constexpr int32_t kPeriodStep = 5;
constexpr int32_t kShortPeriodStep = 1;
constexpr int32_t kSwimmerStep = 1;
constexpr int32_t kNoArrow = SettingLimits::kNoArrow;
constexpr bool kCountsSlots = true;
constexpr bool kAnyValue = false;  // the reader takes any value

// Every setting, in the order of the file's lines. The columns: field, option,
// line, default, lowest, highest, counts slots, shown offset, dialog control,
// arrow step, and the field itself.
// clang-format off
inline constexpr SettingLimits kSettings[] = {
    {"FireflyCount", "fireflies", 1, 200, 0, kMaxFireflyCount, kCountsSlots, 0, 1, kCountStep,
     [](SettingsFields& f) -> int32_t& { return f.FireflyCount; }},
    {"GlowPeriod", "glow-period", 2, 10, 0, kLongestShortPeriod, kAnyValue, 0, 3, kShortPeriodStep,
     [](SettingsFields& f) -> int32_t& { return f.GlowPeriod; }},
    // Outside the code the option says what the spawn step does: it scatters anew.
    {"SpawnPeriod", "scatter-period", 3, 100, 0, kLongestPeriod, kAnyValue, 0, 4, kPeriodStep,
     [](SettingsFields& f) -> int32_t& { return f.SpawnPeriod; }},
    {"SeaPeriod", "sea-period", 4, 170, 0, kLongestPeriod, kAnyValue, 0, 2, kPeriodStep,
     [](SettingsFields& f) -> int32_t& { return f.SeaPeriod; }},
    {"GlowOn", "glow", 5, kSwitchOn, kSwitchOff, kSwitchOn, kAnyValue, 0, 2, kNoArrow,
     [](SettingsFields& f) -> int32_t& { return f.GlowOn; }},
    {"SpawnOn", "scatter", 6, kSwitchOn, kSwitchOff, kSwitchOn, kAnyValue, 0, 3, kNoArrow,
     [](SettingsFields& f) -> int32_t& { return f.SpawnOn; }},
    {"SeaCycleOn", "sea-cycle", 7, kSwitchOn, kSwitchOff, kSwitchOn, kAnyValue, 0, 1, kNoArrow,
     [](SettingsFields& f) -> int32_t& { return f.SeaCycleOn; }},
    {"LastSwimmer", "swimmers", 8, 0, 0, kMaxLastSwimmer, kCountsSlots, 1, 6, kSwimmerStep,
     [](SettingsFields& f) -> int32_t& { return f.LastSwimmer; }},
    {"MovePeriod[0]", "swimmer1-period", 9, 10, 0, kLongestShortPeriod, kAnyValue, 0, 5, kShortPeriodStep,
     [](SettingsFields& f) -> int32_t& { return f.MovePeriod[0]; }},
    {"MovePeriod[1]", "swimmer2-period", 10, 10, 0, kLongestShortPeriod, kAnyValue, 0, 5, kShortPeriodStep,
     [](SettingsFields& f) -> int32_t& { return f.MovePeriod[1]; }},
    {"MovePeriod[2]", "swimmer3-period", 11, 10, 0, kLongestShortPeriod, kAnyValue, 0, 5, kShortPeriodStep,
     [](SettingsFields& f) -> int32_t& { return f.MovePeriod[2]; }},
};
// clang-format on

constexpr size_t kSettingCount = std::size(kSettings);

namespace settings_table_checks {

// Each row's line is its place in the table.
consteval bool LinesFollowTheTable() {
    for (size_t i = 0; i < kSettingCount; ++i)
        if (kSettings[i].line != static_cast<int32_t>(i + 1)) return false;
    return true;
}

// No two rows name the same field.
consteval bool EachFieldOnce() {
    SettingsFields fields;
    for (size_t i = 0; i < kSettingCount; ++i)
        for (size_t j = i + 1; j < kSettingCount; ++j)
            if (&kSettings[i].field(fields) == &kSettings[j].field(fields)) return false;
    return true;
}

}  // namespace settings_table_checks

static_assert(settings_table_checks::LinesFollowTheTable(), "a setting's line is its row");
static_assert(settings_table_checks::EachFieldOnce(), "two settings share a field");
// With every row naming a field of its own, this holds only when every field
// has its row: a field added without one, or a swimmer slot without its period's
// row, fails here.
static_assert(sizeof(SettingsFields) == kSettingCount * sizeof(int32_t),
              "every field of SettingsFields is a setting of kSettings");

// The setting of that field name (MovePeriod[1] for the second swimmer's
// period), found while compiling: a name that is none fails the build.
consteval const SettingLimits& SettingNamed(std::string_view name) {
    for (const SettingLimits& setting : kSettings)
        if (name == setting.name) return setting;
    throw std::invalid_argument("no setting has that name");
}

// Sets every field to its default.
void SetDefaults(SettingsFields& fields);
