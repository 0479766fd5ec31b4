// The timer's settings, the same on every platform: each change starts the
// platform's timer anew, or stops it.
#include "Timer.h"

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int32_t milliseconds) {
    interval_ = milliseconds;
    Restart();
}
