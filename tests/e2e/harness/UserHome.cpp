// The temporary home of the unprivileged user, and setpriv to run as that user.
#include "UserHome.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr uid_t kNobody = 65534;

bool AsRoot() { return geteuid() == 0; }

}  // namespace

UserHome::UserHome(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp, so the default prefix gives
    // /tmp/zenuva-home-XXXXXX. mkdtemp then overwrites the six X's in this very string, which is
    // why folder_ is taken from it only after the call.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    folder_ = pattern;
    home_ = folder_ / "home";
    std::filesystem::create_directories(home_ / "config");
    if (AsRoot()) {
        // The user may pass through the test's folder, not list it.
        std::filesystem::permissions(
            folder_, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
        // chown does not descend into folders, so the home and its config folder are handed over
        // one by one; the outer folder stays with root.
        HandToUser(home_);
        HandToUser(home_ / "config");
    }
}

UserHome::~UserHome() {
    // The overload with an error code does not throw on files it cannot remove, as a destructor
    // must not.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::map<std::string, std::string> UserHome::Environment() const {
    return {{"HOME", home_.string()}, {"XDG_CONFIG_HOME", (home_ / "config").string()}};
}

std::filesystem::path UserHome::MakePrivateFolder(const std::string& name) const {
    const std::filesystem::path path = folder_ / name;
    std::filesystem::create_directory(path);
    // Set explicitly, because the mode create_directory gives depends on the umask, and a folder
    // that already existed keeps its old one.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    HandToUser(path);
    return path;
}

void UserHome::HandToUser(const std::filesystem::path& path) {
    if (AsRoot() && chown(path.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to nobody");
}

std::vector<std::string> UserHome::AsUser(std::vector<std::string> command) {
    if (!AsRoot()) return command;
    std::vector<std::string> prefixed = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                         "--clear-groups"};
    prefixed.insert(prefixed.end(), command.begin(), command.end());
    return prefixed;
}

ChildOptions UserHome::SessionProgram(const std::vector<std::string>& command,
                                      std::map<std::string, std::string> environment,
                                      const std::map<std::string, std::string>& extra,
                                      const std::string& outputFile) {
    ChildOptions options;
    options.arguments = AsUser(command);
    // Assignment replaces a value the session already set, so `extra` wins for a name that is in
    // both.
    for (const auto& [name, value] : extra)
        environment[name] = value;
    options.environment = std::move(environment);
    // This looks at the merged map and so must come after it: a DISPLAY from the session or from
    // `extra` stays, and a name is listed for unsetting only when neither gave it.
    for (const char* name :
         {"DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XAUTHORITY", "QT_SCALE_FACTOR",
          "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING"})
        if (!options.environment.count(name)) options.unsetEnvironment.push_back(name);
    options.outputFile = outputFile;
    return options;
}
