// The settings sandbox: a temporary XDG_CONFIG_HOME, or the Windows user's settings
// folder moved out of the way for the test's life.
#include "SettingsSandbox.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "SettingsFile.h"

#ifdef _WIN32

SettingsSandbox::SettingsSandbox()
    : settingsPath_(LocalSettingsPath(std::string(kSettingsNameOnC))) {
    if (settingsPath_.empty()) throw std::runtime_error("no settings folder for the user");
    const auto folder = settingsPath_.parent_path();
    auto aside = folder;
    aside += ".test-set-aside";
    std::error_code error;
    // A death test's child runs inside its parent's sandbox: the user's folder is
    // already set aside, and what is there now is the parent test's.
    if (std::filesystem::exists(aside, error)) return;
    if (std::filesystem::exists(folder, error)) {
        setAside_ = aside;
        std::filesystem::rename(folder, setAside_);
    }
}

SettingsSandbox::~SettingsSandbox() {
    std::error_code error;
    std::filesystem::remove_all(settingsPath_.parent_path(), error);
    if (!setAside_.empty()) std::filesystem::rename(setAside_, settingsPath_.parent_path(), error);
}

#else

#include <stdlib.h>

SettingsSandbox::SettingsSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zenuva-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    owned_ = pattern;
    setenv("XDG_CONFIG_HOME", owned_.c_str(), 1);
    settingsPath_ = LocalSettingsPath(std::string(kSettingsNameOnC));
}

SettingsSandbox::~SettingsSandbox() {
    std::error_code error;
    std::filesystem::remove_all(owned_, error);
}

#endif
