// The floor for bench/compare.sh: a process that does nothing but wake every
// 60 ms, on the saver's tick, with no toolkit and no X connection. What the
// kernel charges for that is the least any program ticking at this rate costs.
#include "Tick.h"

int main() {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;)
        bench::WaitForNextTick(next);
}
