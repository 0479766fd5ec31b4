// What a thread sleeps on until a time falls due or another thread wakes it: one
// system call a sleep, as a plain timed sleep costs. A condition variable's timed
// wait takes its lock back marked as contended, so the next release of the lock
// is one more system call, on every tick.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

class Alarm {
  public:
    using Clock = std::chrono::steady_clock;

    // Read before deciding to sleep: a Wake() after it ends the sleep at once.
    uint32_t Seen() const { return wakes_.load(std::memory_order_acquire); }
    // Sleeps until the time (none: until woken), or until Wake() is called after
    // `seen` was read. May return earlier: the caller looks at its state again.
    void SleepUntil(std::optional<Clock::time_point> due, uint32_t seen);
    // Ends every sleep, present and about to begin after an earlier Seen().
    void Wake();

  private:
    std::atomic<uint32_t> wakes_{0};
};
