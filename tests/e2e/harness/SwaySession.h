// A private headless Wayland session for one test: sway on the headless backend
// (or nested in another such sway, where an output can be unplugged)
// with the pixman renderer, its outputs side by side on a coloured background
// (so that an output nobody covers shows), run as the unprivileged user in a home
// and runtime folder of its own, ready once every output shows the background. Programs run inside
// it as that user; grim reads an output's pixels, wtype types, and swaymsg moves and clicks the
// pointer.
//
//   SwaySession sway;  // two outputs: 1920x1080 at (0, 0), 1024x768 at (1920, 0)
//   ChildProcess& program = sway.Start({"/usr/bin/foot"});
//   const Image left = sway.Capture(sway.Outputs()[0].name);
//   sway.SendKey("q");
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Image.h"
#include "ScreenSize.h"
#include "UserHome.h"

struct SwayOptions {
    // The outputs' sizes in device pixels, placed left to right from (0, 0), tops
    // aligned.
    std::vector<ScreenSize> outputs = {{1920, 1080}, {1024, 768}};
    // Each output's scale, as a desktop's 100 %, 150 % or 200 % sets it; 1 for an
    // output not given one. The layout is in logical pixels, the size divided by it.
    std::vector<double> scales = {};
    // The background of every output, 0xRRGGBB.
    uint32_t background = 0x3080c0;
    // Runs XWayland beside it, so that X11 programs work too (DISPLAY set).
    bool xwayland = false;
    // Runs it nested in a headless sway of its own, each output a window there
    // (wlroots' Wayland backend), so that RemoveOutput can take an output away
    // as unplugging a monitor does.
    bool nested = false;
};

// An output as the compositor lays it out.
struct SwayOutput {
    std::string name;
    Box area;  // in the layout's coordinates
};

// A window as the compositor lays it out.
struct SwayWindow {
    std::string title;
    Box content;  // its contents without decorations, in the layout's coordinates
};

// The window of that title among them; none when no window has it.
const SwayWindow* FindWindow(const std::vector<SwayWindow>& windows, const std::string& title);

// What a helper command run to its end gave.
struct CommandResult {
    ExitStatus status;
    std::string output;  // stdout and stderr together
};

class SwaySession {
  public:
    // Starts sway and waits until it answers and shows every output; throws
    // std::runtime_error, with its log, when it does not.
    explicit SwaySession(SwayOptions options = {});
    // Ends everything started in the session, then the compositor.
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // What a program in the session gets: HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
    // WAYLAND_DISPLAY, SWAYSOCK, and DISPLAY with XWayland.
    std::map<std::string, std::string> Environment() const;
    const UserHome& Home() const { return home_; }
    const std::string& WaylandDisplay() const { return waylandDisplay_; }
    // The XWayland display, ":N"; empty without XWayland.
    const std::string& XDisplay() const { return xDisplay_; }
    // The outputs as they were laid out at the start, or at the last reread.
    const std::vector<SwayOutput>& Outputs() const { return outputs_; }
    // Asks the compositor again, after a test added or removed an output.
    const std::vector<SwayOutput>& RereadOutputs();
    // Where a program started here writes, when its start names no file.
    const std::string& LogFile() const { return logFile_; }

    // Starts a command in the session as its user, with the extra variables on
    // top of Environment() and stdout and stderr to the file (LogFile() when
    // empty). The session keeps it and ends it at the latest when it ends.
    ChildProcess& Start(const std::vector<std::string>& command,
                        const std::map<std::string, std::string>& extra = {},
                        const std::string& outputFile = "");
    // Runs a command in the session to its end (10 s at most) and returns what it gave.
    CommandResult Run(const std::vector<std::string>& command);

    // The windows the compositor has mapped, on every output.
    std::vector<SwayWindow> Windows();
    // The window of that title once it has settled: the compositor places a new
    // window, then frames it, so its place counts once two looks a moment apart
    // agree. None when it does not settle in time, or the program that shows it
    // ends meanwhile.
    std::optional<SwayWindow> SettledWindow(const std::string& title, ChildProcess& program);
    // The output's pixels as the compositor shows them; with the pointer's image
    // where the compositor draws one when asked (grim -c). Throws
    // std::runtime_error when grim fails.
    Image Capture(const std::string& outputName, bool withPointer = false);
    // Types one key by its XKB name ("q", "Alt_L", "Escape"). The virtual
    // keyboard wtype attaches is given half a second first: a key sent at once
    // can be lost. True when wtype succeeded.
    bool SendKey(const std::string& keyName);
    // Moves the pointer to the point in the layout's logical coordinates; a
    // fraction reaches a device pixel of a scaled output.
    bool MovePointer(double x, double y);
    // Takes the output away, as unplugging its monitor does: a nested session
    // closes the output's window in the outer one. False when it cannot.
    bool RemoveOutput(const std::string& outputName);
    // Presses and releases the left button where the pointer is.
    bool Click();

    // The compositor's process, for a test that ends it under a program.
    ChildProcess& Compositor() { return *compositor_; }

  private:
    void WriteConfig(const SwayOptions& options) const;
    void WaitUntilReady(const SwayOptions& options);
    std::string Log() const;

    // The session a nested one runs in.
    std::unique_ptr<SwaySession> host_;
    UserHome home_;
    std::filesystem::path runtimeDir_;
    std::string logFile_;
    std::string compositorLog_;
    std::string waylandDisplay_;
    std::string swaySocket_;
    std::string xDisplay_;
    std::vector<SwayOutput> outputs_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> pointerDevice_;
    std::unique_ptr<ChildProcess> keyboardDevice_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    int commandsRun_ = 0;
};
