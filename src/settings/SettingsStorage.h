// The settings file's operations on this system's files, behind one narrow seam:
// where a file of the drive rule lives, reading it, and replacing it whole. Each
// system has its own implementation (SettingsStoragePosix.cpp,
// SettingsStorageWin32.cpp); the format and the drive rule do not depend on them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The files to read for a name of the drive rule, in order of preference: the
// first that exists is the settings file. The first is the one saves go to.
std::vector<std::filesystem::path> SettingsReadPaths(const std::string& fileName);

enum class ReadOutcome { Missing, Failed, Read };

// Hands the regular file's bytes to the consumer block by block, until it returns
// false or maxBytes have been handed over. Missing: there is no such file. Failed:
// something else in its place, or it could not be read to the end.
ReadOutcome ReadFileBlocks(const std::filesystem::path& path, size_t maxBytes,
                           const std::function<bool(std::string_view)>& consume);

// Whether a file was saved, and when it was not, why, in words for a message.
struct SaveResult {
    bool saved = false;
    std::string reason;
    explicit operator bool() const { return saved; }
};

// Makes the file's folder if need be and replaces the file with exactly these bytes,
// so that it holds either all its old bytes or all the new ones. A write-protected
// file is left as it is.
SaveResult SaveFileWhole(const std::filesystem::path& path, std::string_view bytes);
