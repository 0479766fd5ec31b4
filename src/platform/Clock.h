// The calendar clock in whole seconds, behind a seam so that tests can hold it
// still ("two reseeds in the same second give the same numbers").
#pragma once

#include <ctime>
#include <functional>

std::time_t CurrentTime();

// Replaces the clock; an empty function restores the system clock.
void SetClockForTesting(std::function<std::time_t()> clock);
