// The settings file: the saver's settings as decimal integers, one per line, each
// line ended by CR LF, in the order of the settings' table, with no header. The
// bytes are the same on every system, so a settings file moves between systems as
// it is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "DriveType.h"
#include "SettingsTable.h"
#include "WholeFile.h"

// Answers the drive type of a root path such as "A:\\".
using DriveTypeQuery = std::function<uint32_t(const char* rootPath)>;

// The two names the drive rule chooses between.
constexpr std::string_view kSettingsNameOnC = "C:\\WINDOWS\\SYSTEM\\ZENUVA.DEF";
constexpr std::string_view kSettingsNameOnA = "A:\\WINDOWS\\SYSTEM\\ZENUVA.DEF";

// The settings file's name chosen by the drive types of A: and C: (the Windows
// form, "C:\\WINDOWS\\SYSTEM\\ZENUVA.DEF" or the A: one), or none.
std::optional<std::string> SettingsFileName(const DriveTypeQuery& query);

// Where a settings file name of the drive rule lives on this system, in the user's
// own settings folder; saves go there. Empty for any other name, or when the user
// has no such folder.
std::filesystem::path LocalSettingsPath(const std::string& fileName);

// A save of the settings, with the file it went to (empty when there is none).
struct SettingsSaveResult : SaveResult {
    std::filesystem::path path;
};

// Reads one "%d" conversion a setting from text into the fields, in file order.
void ParseSettings(std::string_view text, SettingsFields& fields);

// The file's bytes for the current values of the fields.
std::string FormatSettings(const SettingsFields& fields);

// Reads the settings file chosen by the drive rule into the fields; without one,
// or when it cannot be read, the fields keep their values.
void ReadSettingsFile(SettingsFields& fields, const DriveTypeQuery& query = SettingsDriveType);

// Saves the fields to the settings file chosen by the drive rule. A write-protected
// file is left as it is. Otherwise the new file replaces the old one whole, with the
// old one's mode, so that a failed save leaves the old bytes; only where the folder
// refuses new files is a writable file overwritten in place.
SettingsSaveResult WriteSettingsFile(const SettingsFields& fields,
                                     const DriveTypeQuery& query = SettingsDriveType);

// One line that says why a save failed, naming the file where there is one.
std::string SaveFailureMessage(const SettingsSaveResult& result);
