// Polling with a timeout: the end-to-end tests wait for things a program does in
// its own time (a window mapped, a picture painted), never for a fixed delay.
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
