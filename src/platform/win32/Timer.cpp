// The timer over the system's thread timers, which the message loop delivers.
#include "Timer.h"

#include <windows.h>

#include <map>

namespace {

std::map<UINT_PTR, TTimer*>& Running() {
    static std::map<UINT_PTR, TTimer*> timers;
    return timers;
}

// A thread timer has no window to carry its object, so the id leads back to it. KillTimer leaves
// an already queued WM_TIMER in place; its id is then no longer in the map and the tick is
// dropped.
void CALLBACK Elapsed(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = Running().find(id);
    if (found == Running().end()) return;
    TTimer* timer = found->second;
    if (timer->OnTimer) timer->OnTimer(timer);
}

}  // namespace

struct TTimer::Impl {
    UINT_PTR id = 0;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>()) { Restart(); }

TTimer::~TTimer() {
    enabled_ = false;
    Restart();
}

// The old system timer goes first, so a TTimer never has two. With enabled_ false this only stops
// it, which the destructor relies on.
void TTimer::Restart() {
    if (d->id) {
        KillTimer(nullptr, d->id);
        Running().erase(d->id);
        d->id = 0;
    }
    if (!enabled_ || interval_ <= 0) return;
    d->id = SetTimer(nullptr, 0, static_cast<UINT>(interval_), &Elapsed);
    if (d->id) Running()[d->id] = this;
}
