// The settings' one table held against everything that states the settings apart
// from the code: the file's line order, the display module's description for
// XScreenSaver's settings program, the README's table and the module's options.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "ModuleOptions.h"
#include "SettingsTable.h"

namespace {

std::string ReadWhole(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Fields {
    int32_t fireflyCount = 0, glowPeriod = 0, spawnPeriod = 0, seaPeriod = 0;
    int32_t glowOn = 0, spawnOn = 0, seaCycleOn = 0, lastSwimmer = 0;
    int32_t movePeriod[3] = {};
    SettingsFields Refs() {
        return {fireflyCount, glowPeriod, spawnPeriod, seaPeriod, glowOn,
                spawnOn,      seaCycleOn, lastSwimmer, movePeriod};
    }
};

// The attributes of each <number> and <boolean> element, by id.
std::map<std::string, std::map<std::string, std::string>> DescriptionElements(
    const std::string& xml) {
    std::map<std::string, std::map<std::string, std::string>> elements;
    const std::regex element(R"(<(number|boolean)\s([^>]*)/>)");
    const std::regex attribute(R"re(([\w-]+)="([^"]*)")re");
    for (std::sregex_iterator e(xml.begin(), xml.end(), element), end; e != end; ++e) {
        std::map<std::string, std::string> attributes{{"kind", (*e)[1]}};
        const std::string body = (*e)[2];
        for (std::sregex_iterator a(body.begin(), body.end(), attribute); a != end; ++a)
            attributes[(*a)[1]] = (*a)[2];
        elements[attributes["id"]] = attributes;
    }
    return elements;
}

// A file whose every line holds minus its number (below every upper limit the
// reader keeps counts to): each setting's field gets its own line's value.
TEST(SettingsTableTest, EachSettingIsTheFieldOfItsLine) {
    std::string text;
    for (size_t line = 1; line <= kSettingCount; ++line)
        text += "-" + std::to_string(line) + "\r\n";
    Fields fields;
    ParseSettings(text, fields.Refs());
    for (const SettingLimits& setting : kSettings)
        EXPECT_EQ(setting.field(fields.Refs()), -setting.line) << setting.name;
}

TEST(SettingsTableTest, TheModuleDescriptionOffersEachSettingWithItsLimits) {
    auto elements = DescriptionElements(ReadWhole(ZENUVA_MODULE_DESCRIPTION));
    for (const SettingLimits& setting : kSettings) {
        SCOPED_TRACE(setting.option);
        const std::string option = std::string("--") + setting.option;
        ASSERT_EQ(elements.count(setting.option), 1u) << "not in the description";
        auto& e = elements[setting.option];
        if (setting.IsSwitch()) {
            EXPECT_EQ(e["kind"], "boolean");
            // A switch that is on by default is turned off by the option.
            if (setting.defaultValue == kSwitchOn)
                EXPECT_EQ(e["arg-unset"], "--no-" + std::string(setting.option));
            else
                EXPECT_EQ(e["arg-set"], option);
        } else {
            EXPECT_EQ(e["kind"], "number");
            EXPECT_EQ(e["arg"], option + " %");
            EXPECT_EQ(e["low"], std::to_string(setting.lowest + setting.shownOffset));
            EXPECT_EQ(e["high"], std::to_string(setting.highest + setting.shownOffset));
            EXPECT_EQ(e["default"], std::to_string(setting.defaultValue + setting.shownOffset));
        }
        elements.erase(setting.option);
    }
    for (const auto& [id, attributes] : elements)
        ADD_FAILURE() << "the description offers " << id << ", which is no setting";
}

TEST(SettingsTableTest, TheReadmeTableGivesEachLineItsDefaultAndRange) {
    const std::string readme = ReadWhole(ZENUVA_README);
    const size_t start = readme.find("| line | setting | default |");
    ASSERT_NE(start, std::string::npos) << "the README has no settings table";
    std::istringstream rows(readme.substr(start));
    std::string row;
    std::getline(rows, row);  // the header
    std::getline(rows, row);  // the rule under it
    std::map<int32_t, int> rowsOfLine;
    const std::regex cells(R"(^\|([^|]*)\|([^|]*)\|([^|]*)\|$)");
    const std::regex range(R"(\((-?\d+) to (-?\d+)\))");
    const std::string switchValues =
        std::to_string(kSwitchOn) + " on, " + std::to_string(kSwitchOff) + " off";
    while (std::getline(rows, row) && row.starts_with("|")) {
        SCOPED_TRACE(row);
        std::smatch cell;
        ASSERT_TRUE(std::regex_match(row, cell, cells));
        const std::string description = cell[2];
        std::istringstream lines(cell[1]);
        for (std::string line; std::getline(lines, line, ',');) {
            const int32_t number = std::stoi(line);
            ++rowsOfLine[number];
            ASSERT_TRUE(number >= 1 && number <= static_cast<int32_t>(kSettingCount));
            const SettingLimits& setting = kSettings[static_cast<size_t>(number - 1)];
            EXPECT_EQ(std::stoi(cell[3]), setting.defaultValue) << setting.name;
            std::smatch limits;
            if (std::regex_search(description, limits, range)) {
                EXPECT_EQ(std::stoi(limits[1]), setting.lowest) << setting.name;
                EXPECT_EQ(std::stoi(limits[2]), setting.highest) << setting.name;
            }
            EXPECT_EQ(setting.IsSwitch(), description.find(switchValues) != std::string::npos)
                << setting.name;
        }
    }
    for (const SettingLimits& setting : kSettings)
        EXPECT_EQ(rowsOfLine[setting.line], 1) << "line " << setting.line;
}

TEST(SettingsTableTest, TheModuleOptionsKeepEachSettingWithinItsLimits) {
    const std::string usage = UsageText();
    for (const SettingLimits& setting : kSettings) {
        SCOPED_TRACE(setting.option);
        const std::string option = std::string("--") + setting.option;
        if (setting.IsSwitch()) {
            EXPECT_NE(usage.find(option + " | --no-" + setting.option), std::string::npos);
            continue;
        }
        const int32_t lowest = setting.lowest + setting.shownOffset;
        const int32_t highest = setting.highest + setting.shownOffset;
        EXPECT_NE(usage.find(option + " N   (" + std::to_string(lowest) + " to " +
                             std::to_string(highest) + ")"),
                  std::string::npos)
            << usage;
        const struct {
            int32_t given;
            int32_t stored;
        } cases[] = {{lowest - 1, setting.lowest},
                     {lowest, setting.lowest},
                     {highest, setting.highest},
                     {highest + 1, setting.highest}};
        for (const auto& c : cases) {
            std::ostringstream messages;
            const ModuleOptions options =
                ParseModuleOptions({option, std::to_string(c.given)}, messages);
            Fields fields;
            ApplySettings(options.settings, fields.Refs());
            EXPECT_EQ(setting.field(fields.Refs()), c.stored) << "given " << c.given;
        }
    }
}

}  // namespace
