// The display module's command line: each setting option reaches its field, a
// value out of range becomes the nearest valid one with a message, and what
// cannot be followed is said on the message stream rather than taken silently.
#include <gtest/gtest.h>

#include <sstream>

#include "ModuleOptions.h"

namespace {

// The settings fields at their defaults.
struct Fields : SettingsFields {
    // Filling the fields here means that a setting no option changes still holds its default. Rows
    // with an unusable value rely on this: after "12abc" the firefly count is still 200.
    Fields() { SetDefaults(*this); }
};

// The fields after the arguments are laid over the defaults, and the messages.
std::pair<Fields, std::string> Apply(const std::vector<std::string>& arguments) {
    std::ostringstream messages;
    // Parsing writes the messages and only collects the settings; the fields change in
    // ApplySettings, which must come after the defaults are in place or they would overwrite the
    // options.
    const ModuleOptions options = ParseModuleOptions(arguments, messages);
    Fields fields;
    ApplySettings(options.settings, fields);
    return {fields, messages.str()};
}

TEST(ModuleOptionsTest, EachSettingOptionReachesItsFieldWithinItsRange) {
    // The member pointer lets one loop read whichever field a row is about. --swimmers counts from
    // 1 while LastSwimmer is a slot index, so 3 is stored as 2, and 7 is first limited to 3 and
    // then stored as 2. Switches are stored as 1 for on and -1 for off, and the later of two wins.
    // 99999999999 does not fit in 32 bits but still counts as a number above the range, so it
    // becomes 500.
    const struct {
        std::vector<std::string> arguments;
        int32_t SettingsFields::*field;
        int32_t expected;
        const char* message;  // empty: none
    } cases[] = {
        {{"--fireflies", "350"}, &SettingsFields::FireflyCount, 350, ""},
        {{"-fireflies", "0"}, &SettingsFields::FireflyCount, 0, ""},
        {{"--fireflies", "900"}, &SettingsFields::FireflyCount, 500, "using 500"},
        {{"--fireflies", "-3"}, &SettingsFields::FireflyCount, 0, "using 0"},
        {{"--swimmers", "3"}, &SettingsFields::LastSwimmer, 2, ""},
        {{"--swimmers", "1"}, &SettingsFields::LastSwimmer, 0, ""},
        {{"--swimmers", "7"}, &SettingsFields::LastSwimmer, 2, "outside 1 to 3; using 3"},
        {{"--swimmers", "0"}, &SettingsFields::LastSwimmer, 0, "using 1"},
        {{"--glow-period", "101"}, &SettingsFields::GlowPeriod, 100, "using 100"},
        {{"--scatter-period", "500"}, &SettingsFields::SpawnPeriod, 500, ""},
        {{"--sea-period", "99999999999"}, &SettingsFields::SeaPeriod, 500, "using 500"},
        {{"--sea-period", "+4"}, &SettingsFields::SeaPeriod, 4, ""},
        {{"--no-sea-cycle"}, &SettingsFields::SeaCycleOn, -1, ""},
        {{"--no-glow", "--glow"}, &SettingsFields::GlowOn, 1, ""},
        {{"-no-scatter"}, &SettingsFields::SpawnOn, -1, ""},
        {{"--fireflies", "12abc"}, &SettingsFields::FireflyCount, 200, "needs a whole number"},
        {{"--fireflies", ""}, &SettingsFields::FireflyCount, 200, "needs a whole number"},
        {{"--fireflies"}, &SettingsFields::FireflyCount, 200, "needs a value"},
        {{"--fireflies", "5", "--fireflies", "6"}, &SettingsFields::FireflyCount, 6, ""},
    };
    for (const auto& c : cases) {
        const auto [fields, messages] = Apply(c.arguments);
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(fields.*c.field, c.expected);
        // An empty text demands that nothing at all was said, so a valid value that draws a
        // message fails. Otherwise the text need only occur somewhere in the output.
        if (*c.message)
            EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        else
            EXPECT_EQ(messages, "");
    }
}

// Three different values show that no option writes into another swimmer's slot. The third is also
// out of range, so 200 becomes 100 and the message must name that very option.
TEST(ModuleOptionsTest, EachSwimmerSpeedHasItsOwnOption) {
    const auto [fields, messages] =
        Apply({"--swimmer1-period", "1", "--swimmer2-period", "2", "--swimmer3-period", "200"});
    EXPECT_EQ(fields.MovePeriod[0], 1);
    EXPECT_EQ(fields.MovePeriod[1], 2);
    EXPECT_EQ(fields.MovePeriod[2], 100);
    EXPECT_NE(messages.find("--swimmer3-period 200 is outside 0 to 100"), std::string::npos)
        << messages;
}

TEST(ModuleOptionsTest, AnUnknownOptionIsReportedAndTheRestStillApplies) {
    // The unknown word must not swallow what follows it, or "--fireflies" would be lost as its
    // value and 7 would never arrive. The no- form belongs to the switches, so a count such as
    // fireflies has none.
    const auto [fields, messages] = Apply({"--sea-colour", "--fireflies", "7", "--no-fireflies"});
    EXPECT_EQ(fields.FireflyCount, 7);
    EXPECT_NE(messages.find("unknown option \"--sea-colour\""), std::string::npos) << messages;
    EXPECT_NE(messages.find("unknown option \"--no-fireflies\""), std::string::npos) << messages;
}

TEST(ModuleOptionsTest, TheWindowComesFromTheCommandLine) {
    // One stream serves all rows because its text is not examined here; the outcome is read from
    // the returned options.
    std::ostringstream messages;
    // The first two rows are the same window, since 0x1a00003 is 27262979 in decimal. 0x100000000
    // is one more than 32 bits can hold. Unlike a setting, a bad window id is not moved to the
    // nearest valid one: windowId stays empty and error is set.
    const struct {
        std::vector<std::string> arguments;
        std::optional<uint32_t> windowId;
        bool root;
        bool error;
    } cases[] = {
        {{"--window-id", "0x1a00003"}, 0x1a00003, false, false},
        {{"-window-id", "27262979"}, 27262979, false, false},
        {{"--window-id", "0X1A"}, 0x1a, false, false},
        {{"--root"}, {}, true, false},
        {{"-root", "--fireflies", "3"}, {}, true, false},
        {{"--window-id", "0"}, {}, false, true},
        {{"--window-id", "0x"}, {}, false, true},
        {{"--window-id", "12x"}, {}, false, true},
        {{"--window-id", "0x100000000"}, {}, false, true},
        {{"--window-id"}, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ModuleOptions options = ParseModuleOptions(c.arguments, messages);
        EXPECT_EQ(options.windowId, c.windowId);
        EXPECT_EQ(options.root, c.root);
        EXPECT_EQ(options.error.has_value(), c.error);
    }
}

TEST(ModuleOptionsTest, UsageListsEverySettingOption) {
    const std::string usage = UsageText();
    // Walking kSettings itself means that a setting added to that table must also appear in the
    // usage text, without a change to this test.
    for (const SettingLimits& setting : kSettings)
        EXPECT_NE(usage.find(std::string("--") + setting.option), std::string::npos)
            << setting.option;
}

}  // namespace
