// Starting the real zenuva binary on the test's display, with a configuration
// folder of its own so that no real settings file is ever read or written; or the
// Windows build under Wine, in the tests' private prefix.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Wait.h"
#include "WineProgram.h"

// The eleven values of the settings file, in the file's order, with the
// program's defaults.
struct SaverSettings {
    int32_t FireflyCount = 200;
    int32_t GlowPeriod = 10;
    int32_t SpawnPeriod = 100;
    int32_t SeaPeriod = 170;
    int32_t GlowOn = 1;
    int32_t SpawnOn = 1;
    int32_t SeaCycleOn = 1;
    int32_t LastSwimmer = 0;
    int32_t MovePeriod[3] = {10, 10, 10};
};

// A period far beyond any test's length: the action it times never comes.
inline constexpr int32_t kNever = 100000;

// A scene that holds still: no fireflies, no swimmer moves, no sea steps. The
// screen keeps its first picture, and the pointer watch never enters the grace
// state that only a swimmer's move ends.
SaverSettings StillSceneSettings();

// The settings file's text as the program writes it: one value a line, CR LF.
std::string SettingsText(const SaverSettings& settings);

// The program under test: the build's own zenuva, or the one that the
// environment variable ZENUVA_E2E_BINARY names (an installed copy, say).
std::string ZenuvaBinary();
// The XScreenSaver display module: the build's own, or the one that
// ZENUVA_E2E_MODULE names.
std::string ZenuvaModuleBinary();

// What a test may change about how the program is started.
struct LaunchOptions {
    // Set on top of the launcher's environment, overriding it.
    std::map<std::string, std::string> environment;
    // A command that runs the program, as setpriv does for another user; empty: none.
    std::vector<std::string> commandPrefix;
};

class ZenuvaLauncher {
  public:
    // Makes a fresh configuration folder; programs started later run on the display.
    // With a Wine program, starts that under Wine instead, its settings file removed.
    explicit ZenuvaLauncher(std::string displayName, const WineProgram* wine = nullptr);
    // Kills every program still running, then removes the folder.
    ~ZenuvaLauncher();
    ZenuvaLauncher(const ZenuvaLauncher&) = delete;
    ZenuvaLauncher& operator=(const ZenuvaLauncher&) = delete;

    // Where the program reads and saves its settings.
    std::filesystem::path SettingsPath() const;
    // XDG_CONFIG_HOME of the programs started here.
    const std::filesystem::path& ConfigHome() const { return configHome_; }
    // Writes the settings file as the program writes it: one value a line, CR LF.
    void WriteSettings(const SaverSettings& settings) const;
    // Writes the file with exactly this content, for malformed files.
    void WriteSettingsText(const std::string& text) const;

    // Sets an environment variable for the programs started from now on.
    void SetEnvironment(const std::string& name, const std::string& value);
    // Leaves the variable unset for the programs started from now on, even one
    // the launcher sets itself (XDG_RUNTIME_DIR, say).
    void UnsetEnvironment(const std::string& name);

    // Starts zenuva with these arguments (argument 0 is added) and leaves it
    // running; the launcher keeps it and kills it at the end if need be.
    ChildProcess& Start(const std::vector<std::string>& arguments,
                        const LaunchOptions& launch = {});
    // Starts any program (argument 0 is its path) the same way, with more
    // environment on top: the display module, or a host such as XScreenSaver.
    ChildProcess& StartProgram(const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& extra = {});
    // Starts zenuva and waits for its exit; a program still running at the
    // timeout is killed and the answer is kTimedOut.
    ExitStatus Run(const std::vector<std::string>& arguments,
                   std::chrono::milliseconds timeout = kDefaultWait);
    // Kills every program still running; returns how many were.
    int KillAll();
    // What the programs printed, stdout and stderr together, in one file.
    std::string Output() const;

  private:
    std::string displayName_;
    const WineProgram* wine_;
    std::filesystem::path folder_;
    std::filesystem::path configHome_;
    std::filesystem::path runtimeDir_;
    std::filesystem::path outputFile_;
    std::map<std::string, std::string> environment_;
    std::vector<std::string> unset_;
    std::vector<std::unique_ptr<ChildProcess>> children_;
};
