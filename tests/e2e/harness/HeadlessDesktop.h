// A headless Wayland desktop for one test: a private session bus and the
// compositor (mutter or sway) on it, both run as the unprivileged user in a
// runtime folder of their own, with no display of the machine's. Programs the
// test runs in it get the desktop's environment; everything started here ends
// with the object.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

class HeadlessDesktop {
  public:
    enum class Compositor { Mutter, Sway };
    // Starts the bus and the compositor and waits until the compositor serves
    // clients (mutter: its idle monitor is on the bus; sway: its IPC answers).
    // Throws std::runtime_error when either does not come up.
    explicit HeadlessDesktop(Compositor compositor);
    ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop&) = delete;
    HeadlessDesktop& operator=(const HeadlessDesktop&) = delete;

    // XDG_RUNTIME_DIR, HOME, DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY (and
    // SWAYSOCK for sway).
    const std::map<std::string, std::string>& Environment() const { return environment_; }
    // A folder the desktop's user may write, for a test's files.
    const std::filesystem::path& Home() const { return home_; }
    // Starts the command as the desktop's user in its environment, with more on
    // top; its output goes to Output().
    ChildProcess& Start(const std::vector<std::string>& command,
                        const std::map<std::string, std::string>& extra = {});
    // Runs the command there and waits for its exit.
    ExitStatus Run(const std::vector<std::string>& command,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Ends the compositor (SIGTERM), as when the user logs out.
    void StopCompositor() { compositor_->Stop(SIGTERM, std::chrono::seconds(10)); }
    // What the programs started here printed, the compositor's log aside.
    std::string Output() const;
    // The compositor's own log, for failure messages.
    std::string CompositorLog() const;

  private:
    std::filesystem::path folder_;
    std::filesystem::path home_;
    std::filesystem::path runtime_;
    std::map<std::string, std::string> environment_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<ChildProcess> compositor_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
};
