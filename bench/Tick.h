// The saver's tick, for the floors of bench/ to wake on.
#pragma once

#include <ctime>

namespace bench {

constexpr long kTickNanoseconds = 60'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;

// Sleeps until the tick after `next`, and makes that the next one.
inline void WaitForNextTick(timespec& next) {
    next.tv_nsec += kTickNanoseconds;
    if (next.tv_nsec >= kNanosecondsPerSecond) {
        next.tv_nsec -= kNanosecondsPerSecond;
        ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

}  // namespace bench
