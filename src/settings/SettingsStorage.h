// Where the settings file lives on this system, behind one narrow seam: the files
// to read for a name of the drive rule, and (LocalSettingsPath, in SettingsFile.h)
// the one saves go to. Each system has its own implementation
// (SettingsStoragePosix.cpp, SettingsStorageWin32.cpp); the format and the drive
// rule do not depend on them, and the files themselves are read and saved through
// WholeFile.h.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The files to read for a name of the drive rule, in order of preference: the
// first that exists is the settings file. The first is the one saves go to.
std::vector<std::filesystem::path> SettingsReadPaths(const std::string& fileName);
