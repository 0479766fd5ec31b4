// A place of the test's own for the settings file, so that no real settings are
// read or written: on POSIX systems a temporary configuration home
// (XDG_CONFIG_HOME); on Windows, where the file's folder is the user's, that folder
// set aside and put back when the sandbox ends.
#pragma once

#include <filesystem>

class SettingsSandbox {
  public:
    SettingsSandbox();
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    // Where the program reads and saves its settings file (the drive rule's C: file).
    const std::filesystem::path& SettingsPath() const { return settingsPath_; }

  private:
    std::filesystem::path settingsPath_;
    std::filesystem::path owned_;     // a temporary folder, removed at the end
    std::filesystem::path setAside_;  // the user's folder, moved here meanwhile
};
