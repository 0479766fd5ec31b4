// The tick counters of the periodic actions. A counter beside a period of 2^31-1
// runs for years; it wraps around at the 32-bit limit like the machine word it
// was counted in, without undefined behaviour.
#pragma once

#include <cstdint>

inline void Increment(int32_t& counter) {
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

// How many ticks from now on a counter is raised without its action coming: 0
// when the next tick may act. Where the counter would wrap around first, it says
// 0 too, which is never wrong: a tick counted as one that may act just runs on time.
inline int64_t TicksBeforeAction(int32_t counter, int32_t period) {
    return counter < period ? int64_t{period} - counter : 0;
}
