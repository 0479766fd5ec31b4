#include "Clock.h"

#include <utility>

namespace {
std::function<std::time_t()>& TestClock() {
    static std::function<std::time_t()> clock;
    return clock;
}
}  // namespace

std::time_t CurrentTime() {
    const auto& clock = TestClock();
    return clock ? clock() : std::time(nullptr);
}

void SetClockForTesting(std::function<std::time_t()> clock) { TestClock() = std::move(clock); }
