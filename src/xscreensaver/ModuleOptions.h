// The display module's command line: where to draw (a window by id, the root
// window, or the host's window from XSCREENSAVER_WINDOW) and the settings given for
// this run, one option for each entry of the settings' table, with its range as
// shown.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsTable.h"

// One setting the command line gives: "--option N", or for a switch "--option"
// and "--no-option", with the option of the settings' table. A number is given
// as the dialog shows it, and kept within the range shown.
struct SettingValue {
    const SettingLimits* setting;
    int32_t value;  // as the field receives it
};

struct ModuleOptions {
    std::optional<uint32_t> windowId;  // --window-id
    bool root = false;                 // --root
    bool help = false;                 // --help
    std::vector<SettingValue> settings;
    // Set when the command line cannot be followed at all.
    std::optional<std::string> error;
};

// Reads the arguments after the program's name. Options take one dash or two.
// A value out of range, or an unknown option, is reported on messages and the
// run goes on: with the nearest valid value, or without the option.
ModuleOptions ParseModuleOptions(const std::vector<std::string>& arguments, std::ostream& messages);

// A window id as hosts write it: decimal, or hexadecimal after 0x. None for
// anything else, 0 included.
std::optional<uint32_t> ParseWindowId(std::string_view text);

// Lays the values over the fields, later options winning.
void ApplySettings(const std::vector<SettingValue>& settings, SettingsFields& fields);

// The options, one a line, for --help.
std::string UsageText();
