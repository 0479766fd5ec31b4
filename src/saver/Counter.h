// The tick counters of the periodic actions. A counter beside a period of 2^31-1
// runs for years; it wraps around at the 32-bit limit like the machine word it
// was counted in, without undefined behaviour.
#pragma once

#include <cstdint>

inline void Increment(int32_t& counter) {
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}
