// Looking at the windows on the display: the window tree with each window's
// WM_CLASS, title, geometry and map state; waiting for a window to appear;
// watching for windows being mapped; and windows the test makes itself.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Wait.h"
#include "XSession.h"

struct WindowInfo {
    Window id = 0;
    Window parent = 0;
    int level = 0;             // 1 for a child of the root
    std::string instanceName;  // the two halves of WM_CLASS
    std::string className;
    std::string title;  // _NET_WM_NAME, else WM_NAME
    int x = 0, y = 0;   // in root coordinates
    int width = 0, height = 0;
    bool viewable = false;  // mapped, and every ancestor too
    bool overrideRedirect = false;
};
std::ostream& operator<<(std::ostream& out, const WindowInfo& window);
// One line per window, for failure messages.
std::string Describe(const std::vector<WindowInfo>& windows);

// Every window below the root, parents before their children.
std::vector<WindowInfo> ListWindows(const XSession& x);
// The same, only those shown.
std::vector<WindowInfo> ListViewableWindows(const XSession& x);
std::vector<WindowInfo> FindWindowsOfClass(const XSession& x, const std::string& className);

// A viewable window with exactly the screen's geometry.
bool IsFullScreen(const WindowInfo& window, const XSession& x);

// The window that has the keyboard focus.
Window KeyboardFocus(const XSession& x);

// Polls the window tree until some window satisfies the condition.
std::optional<WindowInfo> WaitForWindow(const XSession& x,
                                        const std::function<bool(const WindowInfo&)>& condition,
                                        std::chrono::milliseconds timeout = kDefaultWait);
// A window of that WM_CLASS class, mapped or not.
std::optional<WindowInfo> WaitForWindowOfClass(const XSession& x, const std::string& className,
                                               std::chrono::milliseconds timeout = kDefaultWait);
std::optional<WindowInfo> WaitForViewableWindowOfClass(
    const XSession& x, const std::string& className,
    std::chrono::milliseconds timeout = kDefaultWait);
std::optional<WindowInfo> WaitForFullScreenWindow(const XSession& x,
                                                  std::chrono::milliseconds timeout = kDefaultWait);

// Records every top-level window mapped on the display from its construction on,
// however briefly, through a connection of its own. A start that must show
// nothing is checked with it, not with a look at the screen after the fact.
class MapWatcher {
  public:
    explicit MapWatcher(const std::string& displayName);
    // The windows mapped so far.
    std::vector<Window> Mapped();

  private:
    XSession session_;
    std::vector<Window> mapped_;
};

// A window made by the test itself, destroyed with this object.
struct TestWindowOptions {
    std::string instanceName = "zenuva-e2e";
    std::string className;
    std::string title = "test window";
    bool mapped = false;
    Window parent = 0;  // 0: the root
    int x = 10, y = 10, width = 120, height = 90;
};

class TestWindow {
  public:
    TestWindow(XSession& x, const TestWindowOptions& options);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    Window Id() const { return id_; }

  private:
    XSession& x_;
    Window id_;
};
