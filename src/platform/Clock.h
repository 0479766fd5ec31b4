// The calendar clock in whole seconds, behind a seam so that tests can hold it
// still ("two reseeds in the same second give the same numbers").
#pragma once

#include <ctime>
#include <functional>

std::time_t CurrentTime();

// Replaces the clock; an empty function restores the system clock.
void SetClockForTesting(std::function<std::time_t()> clock);

// While one lives, CurrentTime() on its thread reads the time given: a timer's
// tick raised late reads the moment it fell due, as it would have on time.
class ClockHeldAt {
  public:
    explicit ClockHeldAt(std::time_t time);
    ~ClockHeldAt();
    ClockHeldAt(const ClockHeldAt&) = delete;
    ClockHeldAt& operator=(const ClockHeldAt&) = delete;

    std::time_t Time() const { return time_; }

  private:
    std::time_t time_;
    const ClockHeldAt* outer_;  // the hold this one stands in for, if any
};
