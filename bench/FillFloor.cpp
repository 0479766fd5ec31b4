// The floor of a scene whose whole screen changes colour on every tick, for
// bench/compare.sh: a full-screen window that the X server fills with the next of
// thirteen shades every 60 ms, and nothing else. With no graphics card behind it
// (Xvfb), the server writes every pixel of the screen each time; no program
// showing such a scene can cost the server less.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr long kTickNanoseconds = 60'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;
constexpr uint32_t kShades = 13;

// The next shade of dark blue, a different one on each call.
uint32_t NextShade() {
    static uint32_t level = 0;
    level = level % kShades + 1;
    const uint32_t grey = 5 * level - 5;
    return grey << 16 | grey << 8 | 10 * level;
}

void WaitForNextTick(timespec& next) {
    next.tv_nsec += kTickNanoseconds;
    if (next.tv_nsec >= kNanosecondsPerSecond) {
        next.tv_nsec -= kNanosecondsPerSecond;
        ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

}  // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("fill_floor: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t windowValues[] = {screen->black_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, windowValues);
    xcb_map_window(connection, window);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    const xcb_rectangle_t whole{0, 0, screen->width_in_pixels, screen->height_in_pixels};

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        const uint32_t shade = NextShade();
        xcb_change_gc(connection, gc, XCB_GC_FOREGROUND, &shade);
        xcb_poly_fill_rectangle(connection, window, gc, 1, &whole);
        if (xcb_flush(connection) <= 0) return 0;  // the server has gone
        WaitForNextTick(next);
    }
}
