// Files read and saved whole on POSIX systems: read without blocking, and saved
// through a temporary file renamed over the old one where it can; a write-protected
// file is never touched.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>

#include "WholeFile.h"

namespace {

constexpr size_t kReadBlockBytes = 4096;

// A failed save, with the system's words for errno.
SaveResult Failure(int error) { return {false, std::generic_category().message(error)}; }
SaveResult Failure(std::string reason) { return {false, std::move(reason)}; }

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
        if (errno != EEXIST) return false;
        if (!IsDirectory(current)) {
            errno = ENOTDIR;  // something other than a folder stands in the way
            return false;
        }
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
// new file takes the mode given, else that of any new file. Fails with errno set.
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
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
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
SaveResult SaveOverWritableFile(const std::filesystem::path& path, int fd, std::string_view bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Failure(errno);
    constexpr mode_t kPermissionBits = 07777;
    if (ReplaceFile(path, bytes, info.st_mode & kPermissionBits)) return {true, {}};
    if (!FolderRefusesNewFiles(errno)) return Failure(errno);
    if (!OverwriteInPlace(fd, bytes)) return Failure(errno);
    return {true, {}};
}

}  // namespace
ReadOutcome ReadFileBlocks(const std::filesystem::path& path, size_t maxBytes,
                           const std::function<bool(std::string_view)>& consume) {
    // Non-blocking, so that a FIFO put in the file's place cannot hang the reader
    // (the saver's start-up, say).
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadOutcome::Failed;

    std::array<char, kReadBlockBytes> block;
    size_t total = 0;
    while (total < maxBytes) {
        const size_t wanted = std::min(block.size(), maxBytes - total);
        const ssize_t got = ::read(fd.get(), block.data(), wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ReadOutcome::Failed;
        if (got == 0) break;
        total += static_cast<size_t>(got);
        if (!consume({block.data(), static_cast<size_t>(got)})) break;
    }
    return ReadOutcome::Read;
}

SaveResult SaveFileWhole(const std::filesystem::path& path, std::string_view bytes) {
    if (!MakeFolders(path.parent_path())) {
        return Failure("cannot make its folder (" + std::generic_category().message(errno) + ")");
    }

    // Opening the file for writing tells whether it is write-protected. The link
    // itself is not followed: a symbolic link in the file's place is replaced.
    const FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() >= 0) {
        struct stat info {};
        if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
            // Opened only because root may write anything: it is still protected.
            if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Failure(EACCES);
            return SaveOverWritableFile(path, fd.get(), bytes);
        }
    } else if (errno == EISDIR) {
        return Failure("it is a folder, not a file");
    } else if (errno != ENOENT && errno != ELOOP) {
        // Write-protected, or something else in its place: it is left as it is.
        return Failure(errno);
    }
    if (!ReplaceFile(path, bytes, std::nullopt)) return Failure(errno);
    return {true, {}};
}
