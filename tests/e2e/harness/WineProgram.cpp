// The Wine prefix of the end-to-end tests: made through the project's own script,
// with the wineserver kept in the foreground as a child of the test binary, so that
// it ends with the tests whatever happens.
#include "WineProgram.h"

#include <cstdlib>
#include <stdexcept>

#include "Wait.h"

namespace {

using namespace std::chrono_literals;

// Making a prefix runs wineboot, which takes up to a minute on a busy machine.
constexpr auto kPrefixReadyWait = 180s;
constexpr auto kServerStopWait = 10s;
constexpr auto kRegistryWait = 60s;

// The marker the project's prefix script leaves once the prefix is complete.
constexpr const char* kReadyMarker = ".zenuva-ready";

std::filesystem::path PrefixScript() {
    return WineProgram::Runner().parent_path() / "wine-prefix.sh";
}

// Runs one command of the prefix script's environment: "use_wine_prefix PREFIX"
// and then the command, through bash.
ChildOptions InPrefix(const std::filesystem::path& prefix, const std::string& command) {
    ChildOptions options;
    options.arguments = {"/bin/bash",
                         "-c",
                         "source \"$1\" && use_wine_prefix \"$2\" && " + command,
                         "wine-prefix",
                         PrefixScript().string(),
                         prefix.string()};
    return options;
}

}  // namespace

std::filesystem::path WineProgram::Runner() { return ZENUVA_WINE_RUNNER; }

std::filesystem::path ZenuvaScr() {
    const char* other = std::getenv("ZENUVA_E2E_SCR");
    return other && *other ? other : ZENUVA_SCR;
}

WineProgram::WineProgram(std::filesystem::path program) : program_(std::move(program)) {
    if (!std::filesystem::is_regular_file(program_)) {
        throw std::runtime_error("no Windows program at " + program_.string());
    }
    const char* shared = std::getenv("WINEPREFIX");
    if (shared && *shared) {
        prefix_ = shared;
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zenuva-wine-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        temporaryFolder_ = pattern;
        prefix_ = temporaryFolder_ / "prefix";
    }
    // A persistent wineserver in the foreground: the prefix is made first if need be.
    server_ = std::make_unique<ChildProcess>(InPrefix(prefix_, "exec wineserver -f -p"));
    const bool ready = WaitUntil(
        [&] { return std::filesystem::exists(prefix_ / kReadyMarker) || !server_->IsRunning(); },
        kPrefixReadyWait, 100ms);
    if (!ready || !server_->IsRunning()) {
        throw std::runtime_error("the Wine prefix " + prefix_.string() + " did not come up");
    }
}

WineProgram::~WineProgram() {
    // "wineserver -k" ends the prefix's programs (Wine's own helpers among them)
    // and the server.
    ChildProcess stop(InPrefix(prefix_, "wineserver -k"));
    stop.WaitForExit(kServerStopWait);
    server_->WaitForExit(kServerStopWait);
    if (!temporaryFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryFolder_, ignored);
    }
}

std::filesystem::path WineProgram::SettingsPath() const {
    // Wine names the user's profile folder after the user; "Public" is the shared one.
    const std::filesystem::path users = prefix_ / "drive_c" / "users";
    for (const auto& entry : std::filesystem::directory_iterator(users)) {
        if (entry.path().filename() == "Public") continue;
        const auto roaming = entry.path() / "AppData" / "Roaming";
        if (std::filesystem::is_directory(roaming)) return roaming / "Zenuva" / "ZENUVA.DEF";
    }
    throw std::runtime_error("no user profile in the Wine prefix " + prefix_.string());
}

void WineProgram::SetDotsPerInch(std::optional<int> dotsPerInch) const {
    const std::string key = "'HKCU\\Control Panel\\Desktop' /v LogPixels /f";
    const std::string command =
        dotsPerInch ? "wine reg add " + key + " /t REG_DWORD /d " + std::to_string(*dotsPerInch)
                    : "wine reg delete " + key;
    ChildOptions options = InPrefix(prefix_, command);
    // reg needs no display, and must not take one.
    options.unsetEnvironment = {"DISPLAY"};
    ChildProcess reg(options);
    const ExitStatus status = reg.WaitForExit(kRegistryWait);
    if (status != ExitStatus::Code(0))
        throw std::runtime_error("\"" + command + "\" failed in the Wine prefix " +
                                 prefix_.string());
}
