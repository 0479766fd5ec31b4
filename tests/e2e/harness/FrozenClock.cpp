// Preloaded into the program under test: the calendar clock stands still at one
// second, however it is read (time, or clock_gettime on a real-time clock, as
// std::chrono::system_clock does), so that every run seeds its random numbers
// alike and draws the same frames in the same order. Timers run on the
// monotonic clock and go on.
#include <dlfcn.h>

#include <ctime>

namespace {
constexpr std::time_t kFrozenTime = 1'700'000'000;

using ClockGetTime = int (*)(clockid_t, timespec*);
}  // namespace

extern "C" std::time_t time(std::time_t* result) noexcept {
    if (result) *result = kFrozenTime;
    return kFrozenTime;
}

extern "C" int clock_gettime(clockid_t clock, timespec* result) noexcept {
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        *result = {kFrozenTime, 0};
        return 0;
    }
    static const auto next = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return next(clock, result);
}
