// The session's start: dbus-daemon on a socket in the runtime folder, then mutter
// on its headless backend, asked over the bus until it answers.
#include "MutterSession.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Wait.h"

namespace {

// Brings up a session bus and a headless mutter, and runs commands against them. The constructor
// completes the environment first, since the bus, mutter and every later program start with it; it
// then waits for the bus socket before starting mutter, and for mutter's reply before returning.
// Run goes through Start, so all commands name one log file, which Output reads. The destructor
// ends things in the reverse order of their start.
constexpr const char* kWaylandDisplay = "zenuva-test";
// Mutter starts in a second or two; only a broken one takes this long.
constexpr auto kCompositorStart = std::chrono::seconds(30);
constexpr auto kRunTimeout = std::chrono::seconds(10);

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

MutterSession::MutterSession()
    : home_("zenuva-mutter"),
      runtime_(home_.MakePrivateFolder("runtime")),
      logs_(home_.Path().parent_path() / "logs") {
    std::filesystem::create_directories(logs_);
    const std::string busSocket = (runtime_ / "bus").string();
    environment_ = home_.Environment();
    // insert keeps a value that is already there, so a variable set by the home's environment
    // would win over these three.
    environment_.insert({{"XDG_RUNTIME_DIR", runtime_.string()},
                         {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busSocket},
                         {"WAYLAND_DISPLAY", kWaylandDisplay}});

    bus_ = std::make_unique<ChildProcess>(
        ChildOptions{UserHome::AsUser({"/usr/bin/dbus-daemon", "--session", "--nofork",
                                       "--address=unix:path=" + busSocket}),
                     environment_,
                     {"DISPLAY"},
                     (logs_ / "bus.log").string()});
    // Mutter connects to this socket as it starts, so it must not be launched before the socket
    // exists.
    if (!WaitUntil([&] { return std::filesystem::exists(busSocket); }))
        throw std::runtime_error("the session bus did not start");

    compositor_ = std::make_unique<ChildProcess>(ChildOptions{
        UserHome::AsUser({"/usr/bin/mutter", "--headless", "--wayland", "--no-x11",
                          "--virtual-monitor", "1280x720", "--wayland-display", kWaylandDisplay}),
        environment_,
        {"DISPLAY"},
        (logs_ / "compositor.log").string()});
    // Also true once mutter has exited, so that a crash ends the wait early; the IsRunning check
    // after the wait tells the two cases apart. Each probe is an ordinary Run and stays in
    // programs_ like a test's own command.
    const auto answers = [&] {
        return !compositor_->IsRunning() ||
               Run({"/usr/bin/dbus-send", "--session", "--print-reply",
                    "--dest=org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                    "org.gnome.Mutter.IdleMonitor.GetIdletime"}) == ExitStatus::Code(0);
    };
    if (!WaitUntil(answers, kCompositorStart, std::chrono::milliseconds(200)) ||
        !compositor_->IsRunning())
        throw std::runtime_error("mutter did not come up: " + CompositorLog());
}

MutterSession::~MutterSession() {
    programs_.clear();
    compositor_.reset();
    bus_.reset();
}

ChildProcess& MutterSession::Start(const std::vector<std::string>& command,
                                   const std::map<std::string, std::string>& extra) {
    // A copy, so the extra variables reach this program only; assignment lets them replace the
    // session's values.
    std::map<std::string, std::string> environment = environment_;
    for (const auto& [name, value] : extra)
        environment[name] = value;
    programs_.push_back(std::make_unique<ChildProcess>(ChildOptions{
        UserHome::AsUser(command), environment, {"DISPLAY"}, (logs_ / "programs.log").string()}));
    // The vector holds pointers, so this reference stays valid when later starts make it grow,
    // until the session ends.
    return *programs_.back();
}

ExitStatus MutterSession::Run(const std::vector<std::string>& command) {
    return Start(command).WaitForExit(kRunTimeout);
}

std::string MutterSession::Output() const { return ReadFile(logs_ / "programs.log"); }
std::string MutterSession::CompositorLog() const { return ReadFile(logs_ / "compositor.log"); }
