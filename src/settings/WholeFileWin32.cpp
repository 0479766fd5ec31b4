// Files read and saved whole on Windows: only a file on a disk is read, and a save
// goes through a temporary file moved over the old one; a read-only file is left
// alone, and a save that fails says why in the system's words.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "WholeFile.h"

namespace {

constexpr DWORD kReadBlockBytes = 4096;

// A failed save, with the system's words for its error code.
SaveResult Failure(DWORD error) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    // The system's text ends with a line end and often a full stop.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return {false, std::move(reason)};
}

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }
    HANDLE get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now; false when the system reports a failure on closing.
    bool Close() {
        if (!IsOpen()) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), wanted, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// A name unlikely to be taken; the exclusive create below decides whether it is.
std::wstring TemporaryName(const std::filesystem::path& target) {
    static std::atomic<uint32_t> counter{0};
    wchar_t suffix[32];
    std::swprintf(suffix, std::size(suffix), L".tmp-%08lx%08lx",
                  static_cast<unsigned long>(GetCurrentProcessId()),
                  static_cast<unsigned long>(GetTickCount() ^ (counter.fetch_add(1) << 20)));
    return L"." + target.filename().wstring() + suffix;
}

// Creates a new file beside the target, never opening an existing one.
HANDLE CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = target.parent_path() / TemporaryName(target);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace
ReadOutcome ReadFileBlocks(const std::filesystem::path& path, size_t maxBytes,
                           const std::function<bool(std::string_view)>& consume) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadOutcome::Missing
                                                                              : ReadOutcome::Failed;
    }
    // Only a file on a disk; a device or a pipe in its place could block.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return ReadOutcome::Failed;

    std::array<char, kReadBlockBytes> block;
    size_t total = 0;
    while (total < maxBytes) {
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(block.size(), maxBytes - total));
        DWORD got = 0;
        if (!ReadFile(file.get(), block.data(), wanted, &got, nullptr)) return ReadOutcome::Failed;
        if (got == 0) break;
        total += got;
        if (!consume({block.data(), got})) break;
    }
    return ReadOutcome::Read;
}

SaveResult SaveFileWhole(const std::filesystem::path& path, std::string_view bytes) {
    // A file the user made read-only is left alone. Windows itself refuses to move a
    // file over it, but not every implementation of the API does.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return {false, "the file is read-only"};
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {false, "it is a folder, not a file"};
    }

    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return {false, "cannot make its folder (" + error.message() + ")"};

    std::filesystem::path temporary;
    FileHandle file(CreateTemporary(path, temporary));
    if (!file.IsOpen()) return Failure(GetLastError());
    bool saved = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
    DWORD failure = saved ? ERROR_SUCCESS : GetLastError();
    if (!file.Close() && saved) {
        saved = false;
        failure = GetLastError();
    }
    if (saved && !MoveFileExW(temporary.c_str(), path.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        saved = false;
        failure = GetLastError();
    }
    if (!saved) {
        DeleteFileW(temporary.c_str());
        return Failure(failure);
    }
    return {true, {}};
}
