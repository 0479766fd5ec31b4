// A file read and saved as a whole, behind one narrow seam: read block by block,
// never waiting on something other than a regular file in its place, and saved by
// replacing it whole, so that a failed save leaves the old bytes. The settings file
// and a user's XScreenSaver settings are both kept this way. Each system has its own
// implementation (WholeFilePosix.cpp, WholeFileWin32.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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
