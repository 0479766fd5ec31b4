// The desktop's start: folders for the user, dbus-daemon on a socket in the
// runtime folder, then the compositor on its headless backend.
#include "HeadlessDesktop.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "UnprivilegedUser.h"
#include "Wait.h"

namespace {

// Mutter gets this name on its command line and programs get it as WAYLAND_DISPLAY, so the two
// must match. Under sway it is replaced at the end of the constructor.
constexpr const char* kWaylandDisplay = "zenuva-test";
constexpr auto kCompositorStart = std::chrono::seconds(30);

// A file that cannot be opened gives an empty string, not an error, so the log getters also work
// before anything was written.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sway's configuration: one headless output, nothing else drawn.
constexpr const char* kSwayConfig =
    "output HEADLESS-1 resolution 1280x720\n"
    "default_border none\n";

}  // namespace

HeadlessDesktop::HeadlessDesktop(Compositor compositor) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X in place, so the string must
    // be writable and holds the real folder name afterwards.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zenuva-desktop-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    folder_ = pattern;
    home_ = folder_ / "home";
    runtime_ = folder_ / "runtime";
    std::filesystem::create_directories(home_);
    std::filesystem::create_directories(runtime_);
    // mkdtemp makes the folder for its owner alone. The execute bit for others lets the
    // unprivileged user pass through to home and runtime without being able to list the folder.
    std::filesystem::permissions(
        folder_, std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    // The XDG base directory specification requires a runtime folder that only its owner can
    // access.
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    HandToUnprivilegedUser(home_);
    HandToUnprivilegedUser(runtime_);

    const std::string busSocket = (runtime_ / "bus").string();
    environment_ = {{"XDG_RUNTIME_DIR", runtime_.string()},
                    {"HOME", home_.string()},
                    {"XDG_CONFIG_HOME", (home_ / ".config").string()},
                    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busSocket},
                    {"WAYLAND_DISPLAY", kWaylandDisplay}};

    // With --nofork the daemon stays the very process that bus_ holds, so ending bus_ ends the
    // bus. It comes before the compositor, whose environment already names this socket.
    bus_ = std::make_unique<ChildProcess>(
        ChildOptions{AsUnprivilegedUser({"/usr/bin/dbus-daemon", "--session", "--nofork",
                                         "--address=unix:path=" + busSocket}),
                     environment_,
                     {"DISPLAY"},
                     (folder_ / "bus.log").string()});
    if (!WaitUntil([&] { return std::filesystem::exists(busSocket); }))
        throw std::runtime_error("the session bus did not start");

    std::vector<std::string> command;
    // A copy, so that what only the compositor needs does not reach the programs started later
    // from environment_.
    std::map<std::string, std::string> compositorEnvironment = environment_;
    if (compositor == Compositor::Mutter) {
        command = {"/usr/bin/mutter",   "--headless", "--wayland",         "--no-x11",
                   "--virtual-monitor", "1280x720",   "--wayland-display", kWaylandDisplay};
    } else {
        const auto config = folder_ / "sway.config";
        std::ofstream(config) << kSwayConfig;
        command = {"/usr/bin/sway", "--config", config.string()};
        // Sway chooses its own socket name, so the fixed one is taken out of its copy.
        compositorEnvironment.erase("WAYLAND_DISPLAY");
        // The headless backend needs no screen, the second variable lets wlroots start without
        // input devices, and pixman draws in software, without a GPU.
        compositorEnvironment.insert({{"WLR_BACKENDS", "headless"},
                                      {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                      {"WLR_RENDERER", "pixman"}});
        // Set on both sides: sway opens its IPC socket at this path, and swaymsg, run with
        // environment_, looks for it there.
        environment_["SWAYSOCK"] = (runtime_ / "sway-ipc.sock").string();
        compositorEnvironment["SWAYSOCK"] = environment_["SWAYSOCK"];
    }
    compositor_ =
        std::make_unique<ChildProcess>(ChildOptions{AsUnprivilegedUser(command),
                                                    compositorEnvironment,
                                                    {"DISPLAY", "WAYLAND_DISPLAY"},
                                                    (folder_ / "compositor.log").string()});

    // A compositor that has exited also ends the wait, so a crash at startup is reported at once
    // instead of after 30 seconds; the IsRunning() check after the wait tells the two cases apart.
    // Each probe goes through Run(), so it is kept in programs_ and prints to programs.log.
    const auto serves = [&] {
        if (!compositor_->IsRunning()) return true;
        if (compositor == Compositor::Mutter)
            return Run({"/usr/bin/dbus-send", "--session", "--print-reply",
                        "--dest=org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                        "org.gnome.Mutter.IdleMonitor.GetIdletime"}) == ExitStatus::Code(0);
        return Run({"/usr/bin/swaymsg", "-t", "get_outputs"}) == ExitStatus::Code(0);
    };
    if (!WaitUntil(serves, kCompositorStart, std::chrono::milliseconds(200)) ||
        !compositor_->IsRunning())
        throw std::runtime_error("the compositor did not come up: " + CompositorLog());
    if (compositor == Compositor::Sway) {
        // sway names its Wayland socket itself: the first free wayland-N.
        for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
            // The lock file beside the socket is passed over by its dot: "wayland-1" is taken,
            // "wayland-1.lock" is not. The runtime folder is new for this desktop, so no other
            // session's socket can be in it.
            const std::string name = entry.path().filename().string();
            if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos)
                environment_["WAYLAND_DISPLAY"] = name;
        }
    }
}

// Clients go before the compositor and the compositor before the bus it uses. The folder goes
// last, as it holds their sockets and logs. The error_code overload keeps a failed removal from
// throwing out of the destructor.
HeadlessDesktop::~HeadlessDesktop() {
    programs_.clear();
    compositor_.reset();
    bus_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// An extra variable replaces one of the same name for this program only. The returned reference
// stays valid as programs_ grows, because the vector holds pointers; it ends with the desktop.
ChildProcess& HeadlessDesktop::Start(const std::vector<std::string>& command,
                                     const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> environment = environment_;
    for (const auto& [name, value] : extra)
        environment[name] = value;
    programs_.push_back(
        std::make_unique<ChildProcess>(ChildOptions{AsUnprivilegedUser(command),
                                                    environment,
                                                    {"DISPLAY"},
                                                    (folder_ / "programs.log").string()}));
    return *programs_.back();
}

// The child stays in programs_ after its exit, and its output is added to what Output() reads.
ExitStatus HeadlessDesktop::Run(const std::vector<std::string>& command,
                                std::chrono::milliseconds timeout) {
    return Start(command).WaitForExit(timeout);
}

std::string HeadlessDesktop::Output() const { return ReadFile(folder_ / "programs.log"); }
std::string HeadlessDesktop::CompositorLog() const { return ReadFile(folder_ / "compositor.log"); }
