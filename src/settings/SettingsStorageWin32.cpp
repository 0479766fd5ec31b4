// Where the settings file lives on Windows. The drive rule names
// "C:\WINDOWS\SYSTEM\ZENUVA.DEF", which a normal user may not write on current
// Windows (and writes there from programs without a manifest are redirected into
// the VirtualStore). The file lives instead in the user's roaming application data,
// %APPDATA%\Zenuva\ZENUVA.DEF, with the same bytes. Until a file has been saved
// there, the file at the old path (or its VirtualStore copy) is read, so settings
// saved by an older saver carry over.
#include <shlobj.h>
#include <windows.h>

#include "SettingsFile.h"
#include "SettingsStorage.h"

namespace {

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path;
}

// Where the old path's writes were redirected for programs without a manifest:
// %LOCALAPPDATA%\VirtualStore followed by the path without its drive.
std::filesystem::path VirtualStoreCopy(const std::filesystem::path& oldPath) {
    const auto localAppData = KnownFolder(FOLDERID_LocalAppData);
    if (localAppData.empty()) return {};
    return localAppData / "VirtualStore" / oldPath.relative_path();
}

}  // namespace

std::filesystem::path LocalSettingsPath(const std::string& fileName) {
    const auto appData = KnownFolder(FOLDERID_RoamingAppData);
    if (appData.empty()) return {};
    if (fileName == kSettingsNameOnC) return appData / "Zenuva" / "ZENUVA.DEF";
    // The A: file gets a folder of its own beside the C: one, so the two never
    // overwrite each other.
    if (fileName == kSettingsNameOnA) return appData / "Zenuva" / "A" / "ZENUVA.DEF";
    return {};
}

std::vector<std::filesystem::path> SettingsReadPaths(const std::string& fileName) {
    std::vector<std::filesystem::path> paths;
    if (auto local = LocalSettingsPath(fileName); !local.empty()) paths.push_back(local);
    const std::filesystem::path oldPath(fileName);
    paths.push_back(oldPath);
    // Windows redirects writes on the system drive only.
    if (fileName == kSettingsNameOnC) {
        if (auto copy = VirtualStoreCopy(oldPath); !copy.empty()) paths.push_back(copy);
    }
    return paths;
}
