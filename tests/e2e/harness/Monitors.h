// Monitors on the test's X server, as `xrandr --setmonitor` makes them: named
// rectangles of the screen that programs see as separate monitors.
#pragma once

#include <string>
#include <vector>

#include "XSession.h"

struct MonitorRect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// Defines the monitors, in their order; the one at `primary` takes over the
// server's own output and becomes the primary monitor, the others have no output.
void SetMonitors(const XSession& x, const std::vector<MonitorRect>& monitors, size_t primary = 0);
void DeleteMonitor(const XSession& x, const std::string& name);
// The monitors the server reports now.
std::vector<MonitorRect> ListMonitors(const XSession& x);
