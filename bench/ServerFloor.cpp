// The X server's floor for the default scene, for bench/cpu.sh: a full-screen
// window that a client changes only when the scene must show something, with the
// least request that does. The scene shows its blink and then its swimmer's move
// on two ticks in ten, each a wake-up of the server, and fills the whole screen
// with the next shade of the sea every 170 ticks; here each of the two is one
// pixel, and the sea the same whole-screen fill. No program drawing on that
// timeline can cost the server less.
#include <cstdint>

#include "FullScreenWindow.h"
#include "Tick.h"

namespace {

constexpr uint32_t kTicksPerRound = 10;   // one blink and one move a round
constexpr uint32_t kSeaStepTicks = 170;   // the default sea period
constexpr uint32_t kDarkBlue = 0x00000A;  // the darkest shade: any one will do

}  // namespace

int main() {
    bench::FullScreenWindow w;
    if (!bench::OpenFullScreenWindow("server_floor", kDarkBlue, w)) return 1;
    const xcb_rectangle_t pixel{0, 0, 1, 1};

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (uint32_t tick = 1;; ++tick) {
        bench::WaitForNextTick(next);
        const bool seaStep = tick % kSeaStepTicks == 0;
        const bool shows = tick % kTicksPerRound < 2;
        if (!seaStep && !shows) continue;
        xcb_poly_fill_rectangle(w.connection, w.window, w.gc, 1, seaStep ? &w.whole : &pixel);
        if (xcb_flush(w.connection) <= 0) return 0;  // the server has gone
    }
}
