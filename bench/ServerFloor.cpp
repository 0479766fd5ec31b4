// The X server's floor for the default scene, for bench/cpu.sh: a full-screen
// window that a client changes only when the scene must show something, with the
// least request that does. The scene shows its blink and then its swimmer's move
// on two ticks in ten, each a wake-up of the server, and fills the whole screen
// with the next shade of the sea every 170 ticks; here each of the two is one
// pixel, and the sea the same whole-screen fill. No program drawing on that
// timeline can cost the server less.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr long kTickNanoseconds = 60'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;
constexpr uint32_t kTicksPerRound = 10;   // one blink and one move a round
constexpr uint32_t kSeaStepTicks = 170;   // the default sea period
constexpr uint32_t kDarkBlue = 0x00000A;  // the darkest shade: any one will do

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
        std::fputs("server_floor: cannot open the display\n", stderr);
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
    const uint32_t gcValues[] = {kDarkBlue};
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND, gcValues);
    const xcb_rectangle_t whole{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    const xcb_rectangle_t pixel{0, 0, 1, 1};

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (uint32_t tick = 1;; ++tick) {
        WaitForNextTick(next);
        const bool seaStep = tick % kSeaStepTicks == 0;
        const bool shows = tick % kTicksPerRound < 2;
        if (!seaStep && !shows) continue;
        xcb_poly_fill_rectangle(connection, window, gc, 1, seaStep ? &whole : &pixel);
        if (xcb_flush(connection) <= 0) return 0;  // the server has gone
    }
}
