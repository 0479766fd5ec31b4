// A headless GNOME compositor for one test: a private session bus and mutter on
// it (headless, Wayland only, one virtual monitor), both run as the unprivileged
// user in a home and runtime folder of their own. Programs the test runs in it get
// the session's environment; everything started here ends with the object.
//
//   MutterSession mutter;
//   ChildProcess& program = mutter.Start({"/usr/bin/gdbus", ...});
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "UserHome.h"

class MutterSession {
  public:
    // Starts the bus and mutter and waits until mutter's idle monitor answers on
    // the bus. Throws std::runtime_error, with mutter's log, when it does not.
    MutterSession();
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    // HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY.
    const std::map<std::string, std::string>& Environment() const { return environment_; }
    const UserHome& Home() const { return home_; }
    // Starts the command in the session as its user, with more variables on top;
    // its output goes to Output().
    ChildProcess& Start(const std::vector<std::string>& command,
                        const std::map<std::string, std::string>& extra = {});
    // Runs the command there and waits for its exit (10 s at most).
    ExitStatus Run(const std::vector<std::string>& command);
    // Ends mutter, as when the user logs out.
    void StopCompositor() { compositor_->Stop(SIGTERM, std::chrono::seconds(10)); }
    // What the programs started here printed.
    std::string Output() const;
    // Mutter's own log, for failure messages.
    std::string CompositorLog() const;

  private:
    UserHome home_;
    std::filesystem::path runtime_;
    std::filesystem::path logs_;
    std::map<std::string, std::string> environment_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<ChildProcess> compositor_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
};
