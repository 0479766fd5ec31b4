// The window the module draws into: chosen from the command line and the host's
// environment, and looked up on the display for its size, depth and visual.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ModuleOptions.h"

// A window id given with --window-id comes first; then the host's window, which
// XScreenSaver names in XSCREENSAVER_WINDOW; then the root window for --root.
// None (with the reason in problem) when there is nothing to draw into.
struct WindowChoice {
    std::optional<uint32_t> id;  // 0 stands for the root window
    std::string problem;
};
WindowChoice ChooseWindow(const ModuleOptions& options, const char* hostWindowVariable);

struct TargetWindow {
    xcb_window_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t depth = 0;
    uint32_t visual = 0;
    bool ofRootDepth = false;  // of the same depth as its screen's root window
};

// Looks the window up; none when it does not exist.
std::optional<TargetWindow> QueryWindow(xcb_connection_t* connection, xcb_window_t id);
