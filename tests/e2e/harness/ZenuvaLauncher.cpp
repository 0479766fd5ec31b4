// The program under test gets a display of the test's own, the X11 platform of
// Qt whatever the test's environment says, and a private configuration folder.
#include "ZenuvaLauncher.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// A launcher owns one temporary folder with the configuration, the runtime folder and the log of
// its programs, and keeps each child until it is destroyed. Start puts together the command line,
// native or Wine, and passes it to StartProgram, which builds the environment and launches both
// kinds. The WineProgram is held by plain pointer, so it must outlive the launcher.
ZenuvaLauncher::ZenuvaLauncher(std::string displayName, const WineProgram* wine)
    : displayName_(std::move(displayName)), wine_(wine) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zenuva-e2e-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    folder_ = pattern;
    configHome_ = folder_ / "config";
    std::filesystem::create_directories(configHome_);
    // Qt wants a runtime folder of the user's own; without one it warns.
    runtimeDir_ = folder_ / "runtime";
    std::filesystem::create_directory(runtimeDir_);
    // The mode of a new folder depends on the umask; this makes it 0700, as a runtime folder has
    // to be.
    std::filesystem::permissions(runtimeDir_, std::filesystem::perms::owner_all);
    outputFile_ = folder_ / "output.log";
    // The prefix is not the launcher's own, so settings saved by an earlier test would still be
    // there. WriteSettingsText makes the folder again.
    if (wine_) std::filesystem::remove_all(SettingsPath().parent_path());
}

ZenuvaLauncher::~ZenuvaLauncher() {
    KillAll();
    children_.clear();
    // With an error_code, remove_all reports a failure instead of throwing, which in a destructor
    // would end the test binary.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

SaverSettings StillSceneSettings() {
    SaverSettings settings{.FireflyCount = 0, .SeaPeriod = kNever};
    for (int32_t& period : settings.MovePeriod)
        period = kNever;
    return settings;
}

std::filesystem::path ZenuvaLauncher::SettingsPath() const {
    if (wine_) return wine_->SettingsPath();
    return configHome_ / "zenuva" / "ZENUVA.DEF";
}

std::string SettingsText(const SaverSettings& s) {
    std::ostringstream text;
    // The order here is the file's format. The defaults give 200, 10, 100, 170, 1, 1, 1, 0, 10,
    // 10, 10.
    for (int32_t value :
         {s.FireflyCount, s.GlowPeriod, s.SpawnPeriod, s.SeaPeriod, s.GlowOn, s.SpawnOn,
          s.SeaCycleOn, s.LastSwimmer, s.MovePeriod[0], s.MovePeriod[1], s.MovePeriod[2]})
        text << value << "\r\n";
    return text.str();
}

void ZenuvaLauncher::WriteSettings(const SaverSettings& s) const {
    WriteSettingsText(SettingsText(s));
}

void ZenuvaLauncher::WriteSettingsText(const std::string& text) const {
    std::filesystem::create_directories(SettingsPath().parent_path());
    std::ofstream out(SettingsPath(), std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + SettingsPath().string());
}

std::string ZenuvaBinary() {
    const char* other = std::getenv("ZENUVA_E2E_BINARY");
    // A variable that is set but empty counts as unset.
    return other && *other ? other : ZENUVA_BINARY;
}

std::string ZenuvaModuleBinary() {
    const char* other = std::getenv("ZENUVA_E2E_MODULE");
    return other && *other ? other : ZENUVA_MODULE_BINARY;
}

ChildProcess& ZenuvaLauncher::Start(const std::vector<std::string>& arguments,
                                    const LaunchOptions& launch) {
    // The prefix comes first because it is the command that runs all the rest.
    std::vector<std::string> command = launch.commandPrefix;
    if (wine_) {
        command.push_back(WineProgram::Runner().string());
        command.push_back(wine_->Program().string());
    } else {
        command.push_back(ZenuvaBinary());
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    return StartProgram(command, launch.environment);
}

void ZenuvaLauncher::SetEnvironment(const std::string& name, const std::string& value) {
    // Has no effect for a name that StartProgram sets itself, such as DISPLAY; only the extra
    // environment of a single start replaces those.
    environment_[name] = value;
}

// Lasting: a later SetEnvironment of the same name does not bring it back, as the list is applied
// after everything else.
void ZenuvaLauncher::UnsetEnvironment(const std::string& name) { unset_.push_back(name); }

ChildProcess& ZenuvaLauncher::StartProgram(const std::vector<std::string>& arguments,
                                           const std::map<std::string, std::string>& extra) {
    ChildOptions options;
    options.arguments = arguments;
    options.environment = {{"DISPLAY", displayName_},
                           {"XDG_CONFIG_HOME", configHome_.string()},
                           {"XDG_RUNTIME_DIR", runtimeDir_.string()},
                           {"QT_QPA_PLATFORM", "xcb"}};
    // The launcher's variables for every program, never in place of those above;
    // then the call's own, which may replace any.
    options.environment.insert(environment_.begin(), environment_.end());
    // Assigned, not inserted, so that it replaces a WINEPREFIX given to SetEnvironment.
    if (wine_) options.environment["WINEPREFIX"] = wine_->Prefix().string();
    for (const auto& [name, value] : extra)
        options.environment[name] = value;
    // Nothing of a desktop session around the test may reach the program, unless
    // the test sets it.
    for (const char* name :
         {"WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"})
        if (!options.environment.count(name)) options.unsetEnvironment.push_back(name);
    for (const std::string& name : unset_) {
        // Erased as well, so that the name is not both set and unset in the options.
        options.environment.erase(name);
        options.unsetEnvironment.push_back(name);
    }
    options.outputFile = outputFile_.string();
    // Held by pointer, so the reference returned stays valid when later starts make the vector
    // grow.
    children_.push_back(std::make_unique<ChildProcess>(options));
    return *children_.back();
}

ExitStatus ZenuvaLauncher::Run(const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeout) {
    return Start(arguments).WaitForExit(timeout);
}

// SIGKILL leaves a program no chance to save its settings or clean up. The children stay in the
// list, so references from Start remain usable, and those that had already ended are not counted.
int ZenuvaLauncher::KillAll() {
    int count = 0;
    for (auto& child : children_)
        if (child->IsRunning()) {
            ++count;
            child->Stop(SIGKILL, std::chrono::seconds(10));
        }
    return count;
}

// May be called while programs run, but then lacks what they still hold in their buffers. Without
// a log file the result is empty.
std::string ZenuvaLauncher::Output() const {
    std::ifstream in(outputFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
