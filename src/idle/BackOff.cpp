// The back-off's doubling.
#include "BackOff.h"

#include <algorithm>

void BackOff::Failed() {
    // Failures in a row give 2, 4, 8 ... 256, then 300 seconds.
    delay_ =
        delay_ == std::chrono::milliseconds::zero() ? kFirstDelay : std::min(delay_ * 2, kMaxDelay);
}
