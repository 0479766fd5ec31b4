// The program under test gets a display of the test's own, the X11 platform of
// Qt whatever the test's environment says, and a private configuration folder.
#include "ZenuvaLauncher.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
    std::filesystem::permissions(runtimeDir_, std::filesystem::perms::owner_all);
    outputFile_ = folder_ / "output.log";
    if (wine_) std::filesystem::remove_all(SettingsPath().parent_path());
}

ZenuvaLauncher::~ZenuvaLauncher() {
    KillAll();
    children_.clear();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path ZenuvaLauncher::SettingsPath() const {
    if (wine_) return wine_->SettingsPath();
    return configHome_ / "zenuva" / "ZENUVA.DEF";
}

void ZenuvaLauncher::WriteSettings(const SaverSettings& s) const {
    std::ostringstream text;
    for (int32_t value :
         {s.FireflyCount, s.GlowPeriod, s.SpawnPeriod, s.SeaPeriod, s.GlowOn, s.SpawnOn,
          s.SeaCycleOn, s.LastSwimmer, s.MovePeriod[0], s.MovePeriod[1], s.MovePeriod[2]})
        text << value << "\r\n";
    WriteSettingsText(text.str());
}

void ZenuvaLauncher::WriteSettingsText(const std::string& text) const {
    std::filesystem::create_directories(SettingsPath().parent_path());
    std::ofstream out(SettingsPath(), std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + SettingsPath().string());
}

std::string ZenuvaBinary() {
    const char* other = std::getenv("ZENUVA_E2E_BINARY");
    return other && *other ? other : ZENUVA_BINARY;
}

ChildProcess& ZenuvaLauncher::Start(const std::vector<std::string>& arguments) {
    ChildOptions options;
    if (wine_) {
        options.arguments = {WineProgram::Runner().string(), wine_->Program().string()};
    } else {
        options.arguments = {ZenuvaBinary()};
    }
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.environment = {{"DISPLAY", displayName_},
                           {"XDG_CONFIG_HOME", configHome_.string()},
                           {"XDG_RUNTIME_DIR", runtimeDir_.string()},
                           {"QT_QPA_PLATFORM", "xcb"}};
    if (wine_) options.environment["WINEPREFIX"] = wine_->Prefix().string();
    // Nothing of a desktop session around the test may reach the program.
    options.unsetEnvironment = {"WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR",
                                "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"};
    options.outputFile = outputFile_.string();
    children_.push_back(std::make_unique<ChildProcess>(options));
    return *children_.back();
}

ExitStatus ZenuvaLauncher::Run(const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeout) {
    return Start(arguments).WaitForExit(timeout);
}

int ZenuvaLauncher::RunningCount() {
    int count = 0;
    for (auto& child : children_)
        count += child->IsRunning() ? 1 : 0;
    return count;
}

int ZenuvaLauncher::KillAll() {
    int count = 0;
    for (auto& child : children_)
        if (child->IsRunning()) {
            ++count;
            child->Stop(SIGKILL, std::chrono::seconds(10));
        }
    return count;
}

std::string ZenuvaLauncher::Output() const {
    std::ifstream in(outputFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
