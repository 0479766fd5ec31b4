// A private KDE Plasma session for one test: a session bus of its own, KWin on its
// virtual backend with its outputs side by side, and plasmashell on it with a
// plain colour wallpaper of its own on each output and its panel, all run as the
// unprivileged user in a home and runtime folder of their own, ready once every
// output shows its colour and the panel shows. Programs run inside it as that
// user; KWin's screenshot interface reads an output's pixels, and a fake input
// device types and moves and clicks the pointer.
//
//   KWinSession kwin;  // two outputs: 1280x720 at (0, 0) and at (1280, 0)
//   ChildProcess& program = kwin.Start({"/usr/bin/konsole"});
//   const Image left = kwin.Capture(kwin.Outputs()[0].name);
//   kwin.SendKey("q");
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Image.h"
#include "ScreenSize.h"
#include "UserHome.h"

struct KWinOptions {
    // KWin's virtual outputs all have one size.
    ScreenSize outputSize = {1280, 720};
    // The wallpaper of each output, 0xRRGGBB, one an output (KWin alone draws
    // black where no window is).
    std::vector<uint32_t> wallpapers = {0x3080c0, 0xc06030};
};

// An output as the compositor lays it out.
struct KWinOutput {
    std::string name;
    Box area;  // in the layout's coordinates
};

// A window as the compositor manages it (plasmashell's desktops and panel too).
struct KWinWindow {
    std::string caption;
    Box frame;            // with KWin's decoration, in the layout's coordinates
    bool active = false;  // the window with the keyboard
};

class KWinSession {
  public:
    // Starts the bus, KWin and plasmashell and waits until every output shows its
    // wallpaper and the panel shows; throws std::runtime_error, with the logs,
    // when they do not.
    explicit KWinSession(KWinOptions options = {});
    // Ends everything started in the session, then the compositor and the bus.
    ~KWinSession();
    KWinSession(const KWinSession&) = delete;
    KWinSession& operator=(const KWinSession&) = delete;

    // What a program in the session gets: HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
    // DBUS_SESSION_BUS_ADDRESS, WAYLAND_DISPLAY.
    const std::map<std::string, std::string>& Environment() const { return environment_; }
    const UserHome& Home() const { return home_; }
    // The outputs in the compositor's order (the first is Qt's primary screen).
    const std::vector<KWinOutput>& Outputs() const { return outputs_; }
    // The panel's place on the first output, in that output's pixels: the rows
    // plasmashell covers at its bottom edge.
    const Box& Panel() const { return panel_; }
    // Where a program started here writes, when its start names no file.
    const std::string& LogFile() const { return logFile_; }

    // Starts a command in the session as its user, with the extra variables on
    // top of Environment() and stdout and stderr to the file (LogFile() when
    // empty). The session keeps it and ends it at the latest when it ends.
    ChildProcess& Start(const std::vector<std::string>& command,
                        const std::map<std::string, std::string>& extra = {},
                        const std::string& outputFile = "");

    // The output's pixels as the compositor shows them; with the pointer drawn
    // in where it stands, when asked. Throws std::runtime_error when KWin gives none.
    Image Capture(const std::string& outputName, bool withPointer = false);
    // The windows KWin manages, bottom to top as it lists them, asked through a
    // script KWin runs. Empty when it does not answer.
    std::vector<KWinWindow> Windows();
    // Types one key by its XKB name ("q", "Alt_L", "Escape", "7"). True when KWin took it.
    bool SendKey(const std::string& keyName);
    // Moves the pointer to the point in the layout's coordinates.
    bool MovePointer(int x, int y);
    // Presses and releases the left button where the pointer is.
    bool Click();

    // The compositor's process, for a test that ends it under a program.
    ChildProcess& Compositor() { return *compositor_; }
    // The logs of the bus, KWin and plasmashell, for failure messages.
    std::string Log() const;

  private:
    struct Result {
        ExitStatus status;
        std::string output;  // stdout and stderr together
    };
    // Runs a command in the session to its end (10 s at most).
    Result Run(const std::vector<std::string>& command,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::filesystem::path CopyOfCompositor() const;
    void StartShell(const KWinOptions& options);

    UserHome home_;
    std::filesystem::path runtime_;
    std::filesystem::path logs_;
    std::string logFile_;
    std::map<std::string, std::string> environment_;
    std::vector<KWinOutput> outputs_;
    Box panel_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<ChildProcess> compositor_;
    std::unique_ptr<ChildProcess> inputDevice_;
    std::unique_ptr<ChildProcess> shell_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
    int commandsRun_ = 0;
    int scriptsRun_ = 0;
};
