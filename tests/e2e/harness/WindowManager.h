// A real window manager from Debian on the test's display, with a home folder of
// its own so that it reads and writes no real configuration.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
// A point of a window manager's frame, from its top right corner.
struct FrameOffset {
    int x, y;
};
// Clicks the frame around the window at that point: one of its caption buttons.
void ClickFrameButton(const XSession& x, Window window, FrameOffset button);
// What a program asks the window manager for one of its windows, as the standards
// between them say: to activate it (_NET_ACTIVE_WINDOW from an application), to
// minimize it (WM_CHANGE_STATE iconic), to maximize it (_NET_WM_STATE).
void RequestActivation(const XSession& x, Window window);
void RequestMinimize(const XSession& x, Window window);
void RequestMaximize(const XSession& x, Window window);
// The actions the window manager allows on the window (_NET_WM_ALLOWED_ACTIONS),
// by name; empty when it says nothing.
std::vector<std::string> AllowedActions(const XSession& x, Window window);

// Tells whether a property of a window has changed since the watch began: that a
// window manager has acted on a request about the window (WM_STATE, say, once it
// has minimized it). Listens on the session's own connection.
class PropertyWatch {
  public:
    PropertyWatch(const XSession& x, Window window, const char* property);
    bool Changed();

  private:
    const XSession& x_;
    Window window_;
    Atom property_;
    bool changed_ = false;
};
