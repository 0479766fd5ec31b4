// Monitors through the RandR 1.5 requests that `xrandr --setmonitor` sends.
#include "Monitors.h"

#include <X11/extensions/Xrandr.h>

#include <stdexcept>

namespace {

// The physical size is given as at 96 dots per inch.
constexpr double kMillimetresPerPixel = 25.4 / 96;

}  // namespace

// Throws before any monitor is defined when the server reports no output. A `primary` beyond the
// end of the list matches no index, so then no monitor gets the output or the primary mark.
void SetMonitors(const XSession& x, const std::vector<MonitorRect>& monitors, size_t primary) {
    Display* d = x.Get();
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, x.Root());
    if (!resources || resources->noutput < 1) throw std::runtime_error("the server has no output");
    RROutput output = resources->outputs[0];
    for (size_t i = 0; i < monitors.size(); ++i) {
        const MonitorRect& m = monitors[i];
        const bool isPrimary = i == primary;
        // The count sets how much room for outputs is allocated behind the struct, so outputs[0]
        // below may be written only for the primary monitor.
        XRRMonitorInfo* info = XRRAllocateMonitor(d, isPrimary ? 1 : 0);
        info->name = XInternAtom(d, m.name.c_str(), False);
        info->primary = isPrimary;
        info->x = m.x;
        info->y = m.y;
        info->width = m.width;
        info->height = m.height;
        // The cast drops the fraction: 1280 pixels give 338.67, stored as 338 mm.
        info->mwidth = static_cast<int>(m.width * kMillimetresPerPixel);
        info->mheight = static_cast<int>(m.height * kMillimetresPerPixel);
        if (isPrimary) info->outputs[0] = output;
        XRRSetMonitor(d, x.Root(), info);
        XRRFreeMonitors(info);
    }
    XRRFreeScreenResources(resources);
    x.Sync();
}

void DeleteMonitor(const XSession& x, const std::string& name) {
    XRRDeleteMonitor(x.Get(), x.Root(), XInternAtom(x.Get(), name.c_str(), False));
    x.Sync();
}

std::vector<MonitorRect> ListMonitors(const XSession& x) {
    int count = 0;
    // False asks for inactive monitors as well as the active ones.
    XRRMonitorInfo* list = XRRGetMonitors(x.Get(), x.Root(), False, &count);
    std::vector<MonitorRect> monitors;
    for (int i = 0; i < count; ++i) {
        // Xlib allocates the name, so it is copied into the list before XFree releases it.
        char* name = XGetAtomName(x.Get(), list[i].name);
        monitors.push_back({name ? name : "", list[i].x, list[i].y, list[i].width, list[i].height});
        XFree(name);
    }
    XRRFreeMonitors(list);
    return monitors;
}
