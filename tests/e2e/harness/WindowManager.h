// A real window manager from Debian on the test's display, with a home folder of
// its own so that it reads and writes no real configuration.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "XSession.h"

class WindowManager {
  public:
    // Starts the program ("openbox", "fluxbox") and waits until it manages the
    // screen. Throws std::runtime_error when it does not.
    WindowManager(const std::string& program, const std::string& displayName);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool IsRunning() { return process_->IsRunning(); }

  private:
    std::filesystem::path home_;
    std::unique_ptr<ChildProcess> process_;
};

// The frame a window manager put the window in: the child of the root that holds
// it (the window itself when it has no frame).
Window TopLevelOf(const XSession& x, Window window);
// The topmost viewable child of the root on the screen (a window manager keeps
// shown windows of its own off it).
Window TopmostWindow(const XSession& x);
// Asks the window to close, as a window manager's close button does
// (WM_DELETE_WINDOW).
void RequestClose(const XSession& x, Window window);
