// Polling with a timeout: the end-to-end tests wait for things a program does in
// its own time (a window mapped, a picture painted), never for a fixed delay. A
// fixed time is only for what must not happen meanwhile, and HoldsThroughout
// watches that it does not.
#pragma once

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// Generous on purpose: only a broken program ever waits this long.
inline constexpr std::chrono::milliseconds kDefaultWait = 10s;

// Calls the condition until it holds or the timeout passes; true if it held.
template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds timeout = kDefaultWait,
               std::chrono::milliseconds interval = 10ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
}

// For what must not happen in a span of time (a second start while the user stays
// away): calls the condition until the time has passed; false as soon as it
// fails, true if it held on every look.
template <class Condition>
bool HoldsThroughout(Condition&& condition, std::chrono::milliseconds time,
                     std::chrono::milliseconds interval = 100ms) {
    const auto end = std::chrono::steady_clock::now() + time;
    for (;;) {
        if (!condition()) return false;
        if (std::chrono::steady_clock::now() >= end) return true;
        std::this_thread::sleep_for(interval);
    }
}
