// Preloaded into the program under test: the calendar clock stands still at one
// second, so that every run seeds its random numbers alike and draws the same
// frames in the same order. Timers run on the monotonic clock and go on.
#include <ctime>

namespace {
constexpr std::time_t kFrozenTime = 1'700'000'000;
}  // namespace

extern "C" std::time_t time(std::time_t* result) noexcept {
    if (result) *result = kFrozenTime;
    return kFrozenTime;
}
