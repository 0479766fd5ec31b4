// The settings file's reader and writer: the drive rule that names the file, an
// exact "%d" scanner for its values and the file's bytes, both in the order of the
// settings' table. Where the file lives is SettingsStorage.h's, and reading and
// saving it WholeFile.h's.
#include "SettingsFile.h"

#include <algorithm>
#include <array>
#include <limits>

#include "SettingsStorage.h"
#include "WholeFile.h"

namespace {

// A file this program writes holds at most 13 bytes a setting. Reading stops here
// so that a runaway file cannot stall start-up; everything past this point counts
// as the end of the text. It is far beyond any white space a person would put before a value.
constexpr size_t kMaxReadBytes = size_t{1} << 20;

// The white space that "%d" skips in the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Converts up to one decimal integer a setting as "%d" would, one character at a time so
// that text can arrive in pieces. The first conversion that fails ends the scan:
// the character that stopped it stays unread, so every later conversion would fail
// on it too. Values beyond the int32 range saturate at INT32_MIN / INT32_MAX (the
// clamp strtol applies), where "%d" itself would be undefined behaviour.
class SettingsScanner {
  public:
    // Returns false once no further text can change the result.
    bool Feed(std::string_view text) {
        for (const char c : text) {
            if (state_ == State::Done) return false;
            Step(c);
        }
        return state_ != State::Done;
    }

    // The end of the text: a number in progress is complete, any other conversion fails.
    void Finish() {
        if (state_ == State::Digits) Complete();
        state_ = State::Done;
    }

    size_t Count() const { return count_; }
    int32_t Value(size_t index) const { return values_[index]; }

  private:
    enum class State { Space, Sign, Digits, Done };

    // One past INT32_MAX, the magnitude of INT32_MIN; larger magnitudes stop here.
    static constexpr int64_t kMagnitudeCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;

    void Step(char c) {
        switch (state_) {
            case State::Space:
                if (IsSpace(c)) return;
                negative_ = c == '-';
                magnitude_ = 0;
                if (c == '+' || c == '-') {
                    state_ = State::Sign;
                } else if (IsDigit(c)) {
                    state_ = State::Digits;
                    Accumulate(c);
                } else {
                    state_ = State::Done;
                }
                return;
            case State::Sign:
                if (IsDigit(c)) {
                    state_ = State::Digits;
                    Accumulate(c);
                } else {
                    state_ = State::Done;
                }
                return;
            case State::Digits:
                if (IsDigit(c)) {
                    Accumulate(c);
                    return;
                }
                Complete();
                // The character that ended the number is where the next conversion starts.
                if (state_ == State::Space) Step(c);
                return;
            case State::Done: return;
        }
    }

    void Accumulate(char digit) {
        magnitude_ = std::min(magnitude_ * 10 + (digit - '0'), kMagnitudeCap);
    }

    void Complete() {
        const int64_t value =
            negative_ ? -magnitude_
                      : std::min(magnitude_, int64_t{std::numeric_limits<int32_t>::max()});
        values_[count_] = static_cast<int32_t>(value);
        ++count_;
        state_ = count_ == kSettingCount ? State::Done : State::Space;
    }

    State state_ = State::Space;
    bool negative_ = false;
    int64_t magnitude_ = 0;
    std::array<int32_t, kSettingCount> values_{};
    size_t count_ = 0;
};

// Stores the scanned values into the fields in file order through one temporary, so
// that the fields after a failed conversion repeat the last value converted.
void StoreScanned(const SettingsScanner& scanner, SettingsFields& fields) {
    // Without a first value the temporary would hold nothing; the fields keep theirs.
    if (scanner.Count() == 0) return;

    int32_t temporary = 0;
    for (size_t i = 0; i < kSettingCount; ++i) {
        const SettingLimits& setting = kSettings[i];
        if (i < scanner.Count()) temporary = scanner.Value(i);
        // The scene loops up to a count over fixed-size arrays. Negative values
        // mean none and are safe, so only the upper limit is enforced.
        setting.field(fields) =
            setting.countsSlots ? std::min(temporary, setting.highest) : temporary;
    }
}

}  // namespace

uint32_t SettingsDriveType(const char* rootPath) {
    if (rootPath == nullptr) return DRIVE_NO_ROOT_DIR;
    const std::string_view root(rootPath);
    if (root == "A:\\") return DRIVE_REMOVABLE;
    if (root == "C:\\") return DRIVE_FIXED;
    return DRIVE_NO_ROOT_DIR;
}

std::optional<std::string> SettingsFileName(const DriveTypeQuery& query) {
    if (!query) return std::nullopt;
    const uint32_t driveA = query("A:\\");
    const uint32_t driveC = query("C:\\");
    if (driveA == DRIVE_REMOVABLE && driveC == DRIVE_FIXED) return std::string(kSettingsNameOnC);
    if (driveA == DRIVE_FIXED) return std::string(kSettingsNameOnA);
    return std::nullopt;
}

void ParseSettings(std::string_view text, SettingsFields& fields) {
    SettingsScanner scanner;
    scanner.Feed(text);
    scanner.Finish();
    StoreScanned(scanner, fields);
}

std::string FormatSettings(const SettingsFields& fields) {
    std::string text;
    for (const SettingLimits& setting : kSettings) {
        text += std::to_string(setting.ValueIn(fields));
        text += "\r\n";
    }
    return text;
}

void ReadSettingsFile(SettingsFields& fields, const DriveTypeQuery& query) {
    const auto name = SettingsFileName(query);
    if (!name) return;
    for (const auto& path : SettingsReadPaths(*name)) {
        SettingsScanner scanner;
        const ReadOutcome outcome = ReadFileBlocks(
            path, kMaxReadBytes, [&](std::string_view block) { return scanner.Feed(block); });
        if (outcome == ReadOutcome::Missing) continue;
        // A file that is there but cannot be read keeps every field.
        if (outcome == ReadOutcome::Read) {
            scanner.Finish();
            StoreScanned(scanner, fields);
        }
        return;
    }
}

SettingsSaveResult WriteSettingsFile(const SettingsFields& fields, const DriveTypeQuery& query) {
    SettingsSaveResult result;
    const auto name = SettingsFileName(query);
    if (!name) {
        result.reason = "the drive rule names no settings file on this machine";
        return result;
    }
    result.path = LocalSettingsPath(*name);
    if (result.path.empty()) {
        result.reason = "there is no folder for it (no home folder)";
        return result;
    }
    static_cast<SaveResult&>(result) = SaveFileWhole(result.path, FormatSettings(fields));
    return result;
}

std::string SaveFailureMessage(const SettingsSaveResult& result) {
    std::string message = "cannot save the settings";
    if (!result.path.empty()) {
        // As UTF-8: a name the system's code page cannot spell must not stop the message.
        const std::u8string name = result.path.u8string();
        message += " to " + std::string(name.begin(), name.end());
    }
    return message + ": " + result.reason;
}
