// A timer on the user-interface thread raising OnTimer every Interval milliseconds
// while Enabled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Component.h"

class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void SetInterval(int32_t milliseconds);
    int32_t Interval() const { return interval_; }

    std::function<void(TObject* sender)> OnTimer;

    // Asked after the timer's ticks, as their handler: how many of the ticks to
    // come the handler will only count in (nothing shows, and nothing that
    // another handler reads changes). A platform may raise those late, one after
    // another just before the next tick that counts, or before any other handler
    // runs, whichever comes first; each then reads the calendar clock
    // (CurrentTime) as at the moment it fell due. Unset: every tick on time.
    std::function<int64_t()> QuietTicksAhead;

  private:
    // Starts the platform's timer with the settings, or stops it; each platform
    // layer defines it.
    void Restart();

    struct Impl;
    std::unique_ptr<Impl> d;
    bool enabled_ = true;
    int32_t interval_ = 1000;
};
