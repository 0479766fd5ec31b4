/*
 * Takes the time from the test clock if one is set, else from the calling thread's innermost hold,
 * else from the system.
 */
#include "Clock.h"

#include <utility>

namespace {
std::function<std::time_t()>& TestClock() {
    static std::function<std::time_t()> clock;
    return clock;
}

thread_local const ClockHeldAt* held = nullptr;
}  // namespace

std::time_t CurrentTime() {
    const auto& clock = TestClock();
    if (clock) return clock();
    return held ? held->Time() : std::time(nullptr);
}

void SetClockForTesting(std::function<std::time_t()> clock) { TestClock() = std::move(clock); }

ClockHeldAt::ClockHeldAt(std::time_t time) : time_(time), outer_(held) { held = this; }

// Holds must end in the reverse order of their making.
ClockHeldAt::~ClockHeldAt() { held = outer_; }
