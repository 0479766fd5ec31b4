// The floor of a scene whose whole screen changes colour on every tick, for
// bench/compare.sh: a full-screen window that the X server fills with the next of
// thirteen shades every 60 ms, and nothing else. With no graphics card behind it
// (Xvfb), the server writes every pixel of the screen each time; no program
// showing such a scene can cost the server less.
#include <cstdint>

#include "FullScreenWindow.h"
#include "Tick.h"

namespace {

constexpr uint32_t kShades = 13;

// The next shade of dark blue, a different one on each call.
uint32_t NextShade() {
    static uint32_t level = 0;
    level = level % kShades + 1;
    const uint32_t grey = 5 * level - 5;
    return grey << 16 | grey << 8 | 10 * level;
}

}  // namespace

int main() {
    bench::FullScreenWindow w;
    if (!bench::OpenFullScreenWindow("fill_floor", 0, w)) return 1;

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        const uint32_t shade = NextShade();
        xcb_change_gc(w.connection, w.gc, XCB_GC_FOREGROUND, &shade);
        xcb_poly_fill_rectangle(w.connection, w.window, w.gc, 1, &w.whole);
        if (xcb_flush(w.connection) <= 0) return 0;  // the server has gone
        bench::WaitForNextTick(next);
    }
}
