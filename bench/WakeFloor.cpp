// The floor for bench/compare.sh: a process that does nothing but wake every
// 60 ms, on the saver's tick, with no toolkit and no X connection. What the
// kernel charges for that is the least any program ticking at this rate costs.
#include <ctime>

namespace {
constexpr long kTickNanoseconds = 60'000'000;
constexpr long kNanosecondsPerSecond = 1'000'000'000;
}  // namespace

int main() {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        next.tv_nsec += kTickNanoseconds;
        if (next.tv_nsec >= kNanosecondsPerSecond) {
            next.tv_nsec -= kNanosecondsPerSecond;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
