// The settings' one table held against everything that states the settings apart
// from the code: the file's line order, the display module's description for
// XScreenSaver's settings program, the README's table and the module's options.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ModuleOptions.h"
#include "SettingsFile.h"
#include "SettingsTable.h"

namespace {

// Holds kSettings against the places that repeat its facts, so that a change to one without the
// others fails. Small text scanners cut the module description into attributes by id and the
// README's table into cells and ranges; each test then walks the settings or the rows and compares
// line, default, limits and option name. The first and last tests run the code instead, passing
// numbers through ParseSettings or ParseModuleOptions and reading them back through each setting's
// own field accessor.
constexpr std::string_view kWhiteSpace = " \t\r\n";

// A file that cannot be opened gives an empty string, not an error here; the callers then fail on
// the first setting or table header they look for.
std::string ReadWhole(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The attributes (name="value") of each <number .../> and <boolean .../>
// element, by id, with the element's name as "kind".
std::map<std::string, std::map<std::string, std::string>> DescriptionElements(
    std::string_view xml) {
    std::map<std::string, std::map<std::string, std::string>> elements;
    for (size_t open = xml.find('<'); open != std::string_view::npos;
         open = xml.find('<', open + 1)) {
        // The span runs from the opening bracket to the next "/>". If none follows, the length
        // wraps to a huge value and substr cuts it at the end of the text.
        const std::string_view element = xml.substr(open + 1, xml.find("/>", open) - open - 1);
        const std::string_view kind = element.substr(0, element.find_first_of(kWhiteSpace));
        // A number or boolean that is not closed by its own "/>" has a span running into later
        // elements; the '>' inside gives it away and it is skipped.
        if ((kind != "number" && kind != "boolean") || element.find('>') != std::string_view::npos)
            continue;
        std::map<std::string, std::string> attributes{{"kind", std::string(kind)}};
        for (size_t equals = element.find("=\""); equals != std::string_view::npos;) {
            // In number id="a" the equals sign is at 9 and the last white space before it at 6, so
            // the name starts at 7; the closing quote at 12 leaves a value of 12 - 9 - 2 = 1
            // character.
            const size_t name = element.find_last_of(kWhiteSpace, equals) + 1;
            const size_t valueEnd = element.find('"', equals + 2);
            attributes[std::string(element.substr(name, equals - name))] =
                element.substr(equals + 2, valueEnd - equals - 2);
            // Searching on from the closing quote passes over a value that itself ends in an
            // equals sign, which would otherwise look like a new attribute.
            equals = element.find("=\"", valueEnd);
        }
        // An element without an id lands under the empty key and is later reported as no setting;
        // of two with the same id the later one stays.
        elements[attributes["id"]] = attributes;
    }
    return elements;
}

// The cells of a table row "| a | b | c |".
std::vector<std::string> Cells(std::string_view row) {
    std::vector<std::string> cells;
    // A row without both outer bars gives no cells, which the caller's check for three then
    // rejects.
    if (!row.starts_with('|') || !row.ends_with('|')) return cells;
    row = row.substr(1);
    for (size_t bar = row.find('|'); bar != std::string_view::npos; bar = row.find('|')) {
        cells.emplace_back(row.substr(0, bar));
        row.remove_prefix(bar + 1);
    }
    return cells;
}

// The first "(LOW to HIGH)" in a text.
std::optional<std::pair<int32_t, int32_t>> RangeIn(std::string_view text) {
    for (size_t open = text.find('('); open != std::string_view::npos;
         open = text.find('(', open + 1)) {
        const char* const end = text.data() + text.size();
        int32_t low = 0, high = 0;
        // from_chars accepts a minus sign but no leading space, so a bracket holding ordinary
        // words fails here and the search moves to the next one.
        const auto [afterLow, lowError] = std::from_chars(text.data() + open + 1, end, low);
        const std::string_view to = " to ";
        if (lowError != std::errc() || !std::string_view(afterLow, end).starts_with(to)) continue;
        const auto [afterHigh, highError] = std::from_chars(afterLow + to.size(), end, high);
        // The view has no terminator to rely on, so the end must be ruled out before the character
        // is read.
        if (highError == std::errc() && afterHigh != end && *afterHigh == ')')
            return std::pair(low, high);
    }
    return std::nullopt;
}

// A file whose every line holds minus its number (below every upper limit the
// reader keeps counts to): each setting's field gets its own line's value.
TEST(SettingsTableTest, EachSettingIsTheFieldOfItsLine) {
    std::string text;
    // The cast comes before the minus sign because negating the unsigned counter would wrap to a
    // huge positive number.
    for (size_t line = 1; line <= kSettingCount; ++line)
        text += std::to_string(-static_cast<int32_t>(line)) + "\r\n";
    SettingsFields fields;
    ParseSettings(text, fields);
    for (const SettingLimits& setting : kSettings)
        EXPECT_EQ(setting.field(fields), -setting.line) << setting.name;
}

TEST(SettingsTableTest, TheModuleDescriptionOffersEachSettingWithItsLimits) {
    auto elements = DescriptionElements(ReadWhole(ZENUVA_MODULE_DESCRIPTION));
    for (const SettingLimits& setting : kSettings) {
        SCOPED_TRACE(setting.option);
        const std::string option = std::string("--") + setting.option;
        // This must come before the lookup below, which would quietly create an empty entry for a
        // missing id.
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
            // The description speaks in shown numbers, the table in stored ones: a setting stored
            // as 0 to 2 with an offset of 1 must be offered as 1 to 3.
            EXPECT_EQ(e["low"], std::to_string(setting.lowest + setting.shownOffset));
            EXPECT_EQ(e["high"], std::to_string(setting.highest + setting.shownOffset));
            EXPECT_EQ(e["default"], std::to_string(setting.defaultValue + setting.shownOffset));
        }
        // Checked ids are removed, so whatever remains after the loop has no setting behind it.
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
    const std::string switchValues =
        std::to_string(kSwitchOn) + " on, " + std::to_string(kSwitchOff) + " off";
    while (std::getline(rows, row) && row.starts_with("|")) {
        SCOPED_TRACE(row);
        const std::vector<std::string> cell = Cells(row);
        ASSERT_EQ(cell.size(), 3u);
        const std::string& description = cell[1];
        std::istringstream lines(cell[0]);
        // One row may cover several lines: a first cell of "9, 10, 11" is split at the commas,
        // stoi skips the spaces, and the row's default and range are held against all three
        // settings.
        for (std::string line; std::getline(lines, line, ',');) {
            const int32_t number = std::stoi(line);
            ++rowsOfLine[number];
            ASSERT_TRUE(number >= 1 && number <= static_cast<int32_t>(kSettingCount));
            const SettingLimits& setting = kSettings[static_cast<size_t>(number - 1)];
            EXPECT_EQ(std::stoi(cell[2]), setting.defaultValue) << setting.name;
            // The README gives the numbers as stored in the file, so no offset is added; a row
            // that states no range is not compared.
            if (const auto limits = RangeIn(description)) {
                EXPECT_EQ(limits->first, setting.lowest) << setting.name;
                EXPECT_EQ(limits->second, setting.highest) << setting.name;
            }
            EXPECT_EQ(setting.IsSwitch(), description.find(switchValues) != std::string::npos)
                << setting.name;
        }
    }
    // A line missing from the README reads as 0 here and one listed twice as 2, so both fail.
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
        // Options take shown numbers and are held at the limits. For a setting stored as 0 to 2
        // with an offset of 1, giving 0, 1, 3 and 4 must store 0, 0, 2 and 2.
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
            SettingsFields fields;
            ApplySettings(options.settings, fields);
            EXPECT_EQ(setting.field(fields), c.stored) << "given " << c.given;
        }
    }
}

}  // namespace
