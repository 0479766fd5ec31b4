// Where the settings file lives on POSIX systems: in the user's configuration home,
// as the XDG base directory rules place it.
#include <cstdlib>
#include <utility>

#include "SettingsFile.h"
#include "SettingsStorage.h"

namespace {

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

}  // namespace

std::filesystem::path LocalSettingsPath(const std::string& fileName) {
    const auto configHome = ConfigHome();
    if (configHome.empty()) return {};
    if (fileName == kSettingsNameOnC) return configHome / "zenuva" / "ZENUVA.DEF";
    // There is no removable-disk folder to stand for A:, so its file gets a folder of
    // its own beside the C: one and the two never overwrite each other.
    if (fileName == kSettingsNameOnA) return configHome / "zenuva" / "A" / "ZENUVA.DEF";
    return {};
}

std::vector<std::filesystem::path> SettingsReadPaths(const std::string& fileName) {
    auto path = LocalSettingsPath(fileName);
    if (path.empty()) return {};
    return {std::move(path)};
}
