// A way of watching the user's idleness: it says when the user has been idle for
// the launcher's idle time, when the user is back, and when the display (or the
// desktop that reported idleness) has gone away. It sleeps in between: every
// watcher is woken by its display server or bus, never by a timer of its own.
#pragma once

#include <functional>

struct IdleEvents {
    std::function<void()> idle;    // idle for the idle time, once per idle period
    std::function<void()> active;  // the first input after an idle report
    std::function<void()> gone;    // the display or the desktop's bus service has gone
};

class IdleWatcher {
  public:
    virtual ~IdleWatcher() = default;
    // Begins watching for the given idle time; the events come from the event loop.
    virtual void Start(int timeoutMs, IdleEvents events) = 0;
};
