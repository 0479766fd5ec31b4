// The settings file's reader and writer: the drive rule that names the file, where
// that name lives on this system, an exact "%d" scanner for its eleven values and a
// save that replaces the file atomically where it can and never touches a
// write-protected one.
#include "SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kFieldCount = 11;
constexpr std::string_view kNameOnC = "C:\\WINDOWS\\SYSTEM\\ZENUVA.DEF";
constexpr std::string_view kNameOnA = "A:\\WINDOWS\\SYSTEM\\ZENUVA.DEF";

// A file this program writes is at most 143 bytes. Reading stops here so that a
// runaway file cannot stall start-up; everything past this point counts as the end
// of the text. It is far beyond any white space a person would put before a value.
constexpr size_t kMaxReadBytes = size_t{1} << 20;
constexpr size_t kReadBlockBytes = 4096;

// The white space that "%d" skips in the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Converts up to eleven decimal integers as "%d" would, one character at a time so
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

    int Count() const { return count_; }
    int32_t Value(int index) const { return values_[static_cast<size_t>(index)]; }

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
        values_[static_cast<size_t>(count_)] = static_cast<int32_t>(value);
        ++count_;
        state_ = count_ == kFieldCount ? State::Done : State::Space;
    }

    State state_ = State::Space;
    bool negative_ = false;
    int64_t magnitude_ = 0;
    std::array<int32_t, kFieldCount> values_{};
    int count_ = 0;
};

// Stores the scanned values into the fields in file order through one temporary, so
// that the fields after a failed conversion repeat the last value converted.
void StoreScanned(const SettingsScanner& scanner, const SettingsFields& fields) {
    // Without a first value the temporary would hold nothing; the fields keep theirs.
    if (scanner.Count() == 0) return;

    const std::array<int32_t*, kFieldCount> destinations = {
        &fields.FireflyCount,  &fields.GlowPeriod,    &fields.SpawnPeriod,   &fields.SeaPeriod,
        &fields.GlowOn,        &fields.SpawnOn,       &fields.SeaCycleOn,    &fields.LastSwimmer,
        &fields.MovePeriod[0], &fields.MovePeriod[1], &fields.MovePeriod[2],
    };
    int32_t temporary = 0;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i < scanner.Count()) temporary = scanner.Value(i);
        *destinations[static_cast<size_t>(i)] = temporary;
    }

    // The scene loops up to these fields over fixed-size arrays. Negative values mean
    // none and are safe, so only the upper limits are enforced.
    fields.LastSwimmer = std::min(fields.LastSwimmer, kMaxLastSwimmer);
    fields.FireflyCount = std::min(fields.FireflyCount, kMaxFireflyCount);
}

// An absolute directory named by an environment variable, or empty when the variable
// is unset, empty or relative (the XDG base directory rules ignore relative values).
std::filesystem::path AbsoluteDirFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::filesystem::path ConfigHome() {
    if (auto xdg = AbsoluteDirFromEnv("XDG_CONFIG_HOME"); !xdg.empty()) return xdg;
    if (auto home = AbsoluteDirFromEnv("HOME"); !home.empty()) return home / ".config";
    return {};
}

std::filesystem::path ChosenPath(const DriveTypeQuery& query) {
    const auto name = SettingsFileName(query);
    if (!name) return {};
    return LocalSettingsPath(*name);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

bool IsDirectory(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the folder and its missing parents. New folders get mode 0700, as the XDG
// base directory rules ask for folders created under the user's configuration home.
bool MakeFolders(const std::filesystem::path& folder) {
    if (IsDirectory(folder)) return true;
    std::filesystem::path current;
    for (const auto& part : folder) {
        if (part.empty()) continue;
        current /= part;
        if (::mkdir(current.c_str(), 0700) == 0) continue;
        if (errno != EEXIST || !IsDirectory(current)) return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A name unlikely to be taken; the exclusive create below decides whether it is.
std::string TemporaryName(const std::filesystem::path& target) {
    static std::atomic<uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t mix =
        (static_cast<uint64_t>(now.tv_nsec) << 20) ^ (static_cast<uint64_t>(::getpid()) << 40) ^
        static_cast<uint64_t>(now.tv_sec) ^ counter.fetch_add(1) * 0x9E3779B97F4A7C15u;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(mix));
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-";
    name += suffix;
    return name;
}

// Creates a new file beside the target, never opening an existing file or following a
// symbolic link. The mode 0644 is narrowed by the umask like any new file's.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = target.parent_path() / TemporaryName(target);
        const int fd =
            ::open(temporary.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes a finished rename survive a crash. The new file is already in place, so a
// failure here does not make the save fail.
void SyncFolder(const std::filesystem::path& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// Writes the bytes to a temporary file beside the target and renames it over the
// target, so that the target holds either its old bytes or all the new ones. The
// new file takes the mode given, else that of any new file. Fails with errno set
// when no file can be made beside the target.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 std::optional<mode_t> mode) {
    std::filesystem::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return false;

    bool saved = (!mode || ::fchmod(fd, *mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) saved = false;
    if (saved && ::rename(temporary.c_str(), target.c_str()) != 0) saved = false;
    if (!saved) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

// Overwrites an open file with the bytes. The new bytes go over the old ones before
// the file is cut to their length, so the file is never left empty on the way.
bool OverwriteInPlace(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += written;
    }
    return ::ftruncate(fd, offset) == 0 && ::fsync(fd) == 0;
}

// The folder refuses new files, though a file already in it may be writable.
bool FolderRefusesNewFiles(int error) { return error == EACCES || error == EPERM; }

// Saves over an existing regular file that this user may write: replaced whole with
// its mode kept where the folder allows a new file, else overwritten in place.
bool SaveOverWritableFile(const std::filesystem::path& path, int fd, std::string_view bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    constexpr mode_t kPermissionBits = 07777;
    if (ReplaceFile(path, bytes, info.st_mode & kPermissionBits)) return true;
    return FolderRefusesNewFiles(errno) && OverwriteInPlace(fd, bytes);
}

}  // namespace

uint32_t GetDriveTypeA(const char* rootPath) {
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
    if (driveA == DRIVE_REMOVABLE && driveC == DRIVE_FIXED) return std::string(kNameOnC);
    if (driveA == DRIVE_FIXED) return std::string(kNameOnA);
    return std::nullopt;
}

std::filesystem::path LocalSettingsPath(const std::string& fileName) {
    const auto configHome = ConfigHome();
    if (configHome.empty()) return {};
    if (fileName == kNameOnC) return configHome / "zenuva" / "ZENUVA.DEF";
    // There is no removable-disk folder to stand for A:, so its file gets a folder of
    // its own beside the C: one and the two never overwrite each other.
    if (fileName == kNameOnA) return configHome / "zenuva" / "A" / "ZENUVA.DEF";
    return {};
}

void ParseSettings(std::string_view text, const SettingsFields& fields) {
    SettingsScanner scanner;
    scanner.Feed(text);
    scanner.Finish();
    StoreScanned(scanner, fields);
}

std::string FormatSettings(const SettingsFields& fields) {
    const std::array<int32_t, kFieldCount> values = {
        fields.FireflyCount,  fields.GlowPeriod,    fields.SpawnPeriod,   fields.SeaPeriod,
        fields.GlowOn,        fields.SpawnOn,       fields.SeaCycleOn,    fields.LastSwimmer,
        fields.MovePeriod[0], fields.MovePeriod[1], fields.MovePeriod[2],
    };
    std::string text;
    for (const int32_t value : values) {
        text += std::to_string(value);
        text += "\r\n";
    }
    return text;
}

void ReadSettingsFile(const SettingsFields& fields, const DriveTypeQuery& query) {
    const auto path = ChosenPath(query);
    if (path.empty()) return;

    // Non-blocking, so that a FIFO put in the file's place cannot hang start-up.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;

    SettingsScanner scanner;
    std::array<char, kReadBlockBytes> block;
    size_t total = 0;
    while (total < kMaxReadBytes) {
        const size_t wanted = std::min(block.size(), kMaxReadBytes - total);
        const ssize_t got = ::read(fd.get(), block.data(), wanted);
        if (got < 0 && errno == EINTR) continue;
        // A file that cannot be read to the end counts as unreadable.
        if (got < 0) return;
        if (got == 0) break;
        total += static_cast<size_t>(got);
        if (!scanner.Feed({block.data(), static_cast<size_t>(got)})) break;
    }
    scanner.Finish();
    StoreScanned(scanner, fields);
}

bool WriteSettingsFile(const SettingsFields& fields, const DriveTypeQuery& query) {
    const auto path = ChosenPath(query);
    if (path.empty()) return false;
    if (!MakeFolders(path.parent_path())) return false;
    const std::string bytes = FormatSettings(fields);

    // Opening the file for writing tells whether it is write-protected. The link
    // itself is not followed: a symbolic link in the file's place is replaced.
    const FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() >= 0) {
        struct stat info {};
        if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode))
            return SaveOverWritableFile(path, fd.get(), bytes);
    } else if (errno != ENOENT && errno != ELOOP) {
        // Write-protected, or no file at all (a folder, say): it is left as it is.
        return false;
    }
    return ReplaceFile(path, bytes, std::nullopt);
}
