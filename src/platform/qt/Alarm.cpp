// The alarm is a futex on the count of wakes: a sleeper waits only while the
// count is still the one it saw, and a wake counts one more and wakes them all.
#include "Alarm.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

// The kernel waits on the word itself.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

namespace {

// The steady clock's time points are times of CLOCK_MONOTONIC, the futex's clock.
timespec AsTimespec(Alarm::Clock::time_point time) {
    using namespace std::chrono;
    const nanoseconds since = time.time_since_epoch();
    const seconds whole = duration_cast<seconds>(since);
    return {static_cast<time_t>(whole.count()), static_cast<long>((since - whole).count())};
}

}  // namespace

void Alarm::SleepUntil(std::optional<Clock::time_point> due, uint32_t seen) {
    timespec until{};
    if (due) until = AsTimespec(*due);
    // Absolute on CLOCK_MONOTONIC; returns at once where the word is no longer
    // `seen`. A timeout, a wake, a signal: the caller looks again either way.
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&wakes_), FUTEX_WAIT_BITSET_PRIVATE, seen,
            due ? &until : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void Alarm::Wake() {
    wakes_.fetch_add(1, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&wakes_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
            nullptr, 0);
}
