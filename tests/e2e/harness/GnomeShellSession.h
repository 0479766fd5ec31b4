// A headless GNOME Shell for one test, as after a login: gnome-shell on mutter's
// headless backend with two virtual monitors side by side, on a private session
// bus and a stand-in system bus (without one the shell ends), run as the
// unprivileged user in a home and runtime folder of its own, with its
// Activities overview open as it opens it after a login.
//
// GNOME 43 lets only a few callers take screenshots or run code in the shell; its
// "unsafe mode" lifts that. A test extension in the session's home turns it on,
// and the session then drives the shell through org.gnome.Shell.Eval: a keyboard
// and a pointer of its own (Clutter's virtual input devices, the kind mutter's
// remote desktop makes), the overview, a background colour per monitor, and
// org.gnome.Shell.Screenshot for each monitor's pixels.
//
//   GnomeShellSession gnome;  // 1280x720 at (0, 0), primary; 1024x768 at (1280, 0)
//   gnome.CloseOverview();
//   ChildProcess& program = gnome.Start({"/usr/bin/foot"});
//   const Image left = gnome.Capture(0);
//   gnome.SendKey("q");
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Image.h"
#include "UserHome.h"

// A monitor as the shell lays it out; the first is the primary one.
struct GnomeShellOutput {
    Box area;             // in the stage's coordinates
    uint32_t background;  // 0xRRGGBB, what it shows where no window is
};

// A window the shell has mapped.
struct GnomeShellWindow {
    std::string title;
    std::string appId;  // a Wayland client's app_id
    Box area;           // its frame, in the stage's coordinates
    bool focused = false;
};

class GnomeShellSession {
  public:
    // Starts the buses and the shell and waits until it has come up with its
    // overview open, then adds its keyboard and pointer and paints each monitor's
    // background. Throws std::runtime_error, with the shell's log, when it cannot.
    GnomeShellSession();
    // Ends everything started in the session, then the shell and the buses.
    ~GnomeShellSession();
    GnomeShellSession(const GnomeShellSession&) = delete;
    GnomeShellSession& operator=(const GnomeShellSession&) = delete;

    // What a program in the session gets: HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
    // DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS, WAYLAND_DISPLAY and the
    // variables a GNOME login sets (XDG_CURRENT_DESKTOP, XDG_SESSION_TYPE).
    const std::map<std::string, std::string>& Environment() const { return environment_; }
    const UserHome& Home() const { return home_; }
    const std::vector<GnomeShellOutput>& Outputs() const { return outputs_; }

    // Starts a command in the session as its user, with the extra variables on
    // top of Environment() and stdout and stderr to the file (ProgramLog() when
    // empty). The session keeps it and kills it at the latest when it ends.
    ChildProcess& Start(const std::vector<std::string>& command,
                        const std::map<std::string, std::string>& extra = {},
                        const std::string& outputFile = "");

    // Runs the JavaScript in the shell and returns its value as JSON text ("" for
    // undefined); nothing when it threw or the shell did not answer.
    std::optional<std::string> Eval(const std::string& code);

    // The output's pixels as the shell shows them; with the pointer drawn in
    // where it shows, when asked. Throws std::runtime_error when the shell
    // takes no screenshot.
    Image Capture(size_t output, bool withPointer = false);
    // Presses and releases one key by its X keysym name ("q", "Alt_L", "Super_L").
    bool SendKey(const std::string& keyName);
    // Moves the pointer to the point in the stage's coordinates, at once.
    bool MovePointer(int x, int y);
    // Presses and releases the left button where the pointer is.
    bool Click();
    // Where the shell has the pointer, in the stage's coordinates.
    std::optional<std::pair<int, int>> PointerPosition();

    // Opens or closes the Activities overview and waits until it has settled.
    bool OpenOverview();
    bool CloseOverview();
    bool OverviewShown();
    // The windows the shell has mapped, bottom to top.
    std::vector<GnomeShellWindow> Windows();
    // The title of the window with the keyboard focus; empty when none has it
    // (the overview or the shell's own UI has the keyboard).
    std::string FocusedWindowTitle();

    // The shell's process, for a test that ends it under a program.
    ChildProcess& Compositor() { return *shell_; }
    // What the programs started here printed, where their start named no file.
    std::string ProgramLog() const;
    // The shell's own log, for failure messages.
    std::string Log() const;

  private:
    void WriteSettings() const;
    void WriteUnsafeModeExtension() const;
    void WriteSystemBusConfig() const;
    void WaitUntilReady();
    // Runs a command as the user to its end (10 s at most): its status and output.
    std::pair<ExitStatus, std::string> Run(const std::vector<std::string>& command);

    UserHome home_;
    std::filesystem::path runtime_;
    std::filesystem::path logs_;
    std::map<std::string, std::string> environment_;
    std::vector<GnomeShellOutput> outputs_;
    std::unique_ptr<ChildProcess> systemBus_;
    std::unique_ptr<ChildProcess> sessionBus_;
    std::unique_ptr<ChildProcess> shell_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    int commandsRun_ = 0;
};
