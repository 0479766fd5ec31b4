// The timer on Qt. Where the GUI thread's event loop lets other threads take
// turns with it, the timer waits on a thread of its own and raises OnTimer there
// in a turn, while the event loop sleeps: a tick wakes only that thread, not the
// toolkit's loop, and the ticks its handler calls quiet wake nothing. Elsewhere
// it is Qt's precise timer, which the event loop delivers, every tick on time.
// Either way OnTimer never runs beside another handler.
#include "Timer.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "Alarm.h"
#include "Clock.h"
#include "GuiThreadTurns.h"

namespace {

using Clock = Alarm::Clock;

// The longest a quiet tick waits to be raised: it bounds how many are raised
// together, and so how late they make the tick after them.
constexpr std::chrono::milliseconds kLongestQuietWait{1000};

// The calendar time at a moment of the steady clock.
std::time_t CalendarTimeAt(Clock::time_point moment) {
    using std::chrono::system_clock;
    const auto ago = std::chrono::duration_cast<system_clock::duration>(Clock::now() - moment);
    return system_clock::to_time_t(system_clock::now() - ago);
}

// Raises `tick` every interval on a thread of its own, each time in a turn with
// the GUI thread. The ticks that `quietAhead` says are quiet wait for the first
// tick after them, or for the GUI thread to wake, and are then raised together,
// each as at its own time: a thread that wakes only for the ticks that count.
// Its settings change on the GUI thread or in a turn.
class TickThread {
  public:
    TickThread(std::function<void()> tick, std::function<int64_t()> quietAhead)
        : tick_(std::move(tick)), quietAhead_(std::move(quietAhead)), thread_([this] { Run(); }) {
        GuiThreadTurns::AtGuiWake(this, [this] { CatchUp(); });
    }

    ~TickThread() {
        GuiThreadTurns::RemoveGuiWake(this);
        Change([this] { stop_ = true; });
        thread_.join();
    }

    // As a precise timer's start and stop: the first tick one interval from now.
    void Start(std::chrono::milliseconds interval) {
        Change([&] {
            interval_ = interval;
            due_ = Clock::now() + interval;
            quiet_ = 0;
            running_ = true;
        });
    }
    void Stop() {
        Change([this] { running_ = false; });
    }

  private:
    // Applies a change of the settings and wakes the thread wherever it waits,
    // for its tick to fall due or for its turn, so that it looks at them again.
    template <class Apply>
    void Change(Apply apply) {
        {
            const std::lock_guard held(GuiThreadTurns::Lock());
            apply();
            ++settings_;
        }
        alarm_.Wake();
        GuiThreadTurns::WakeWaiters();
    }

    void Run() {
        std::unique_lock held(GuiThreadTurns::Lock());
        while (!stop_) {
            const std::optional<Clock::time_point> wake =
                running_ ? std::optional(due_ + quiet_ * interval_) : std::nullopt;
            if (!wake || Clock::now() < *wake) {
                // Asleep without the lock, which a change takes.
                const uint32_t seen = alarm_.Seen();
                held.unlock();
                alarm_.SleepUntil(wake, seen);
                held.lock();
                continue;
            }
            // A tick that waited for its turn while the settings changed is not
            // the one they asked for.
            const uint64_t settings = settings_;
            if (!GuiThreadTurns::TakeTurn(held, [&] { return stop_ || settings_ != settings; }))
                continue;
            RunDueTicks(held, settings);
            held.unlock();
            GuiThreadTurns::EndTurn();
            held.lock();
        }
    }

    // In a turn: the quiet ticks due by now, then the tick after them.
    void RunDueTicks(std::unique_lock<std::mutex>& held, uint64_t settings) {
        const Clock::time_point now = Clock::now();
        RunQuietTicks(held, now);
        // The GUI thread, waking meanwhile, may have raised them all.
        if (!running_ || settings_ != settings || due_ > now) return;
        held.unlock();
        tick_();
        const int64_t quiet = quietAhead_();
        held.lock();
        if (settings_ != settings) return;
        // As Qt's precise timers: one interval after the tick that was due, or
        // after now where that has passed already.
        const Clock::time_point after = Clock::now();
        due_ += interval_;
        if (due_ < after) due_ = after + interval_;
        quiet_ = std::clamp<int64_t>(quiet, 0, kLongestQuietWait / interval_);
    }

    // Raises the quiet ticks due by `until`, each as at the moment it fell due:
    // they fell due while the GUI thread slept, when a tick runs on time.
    void RunQuietTicks(std::unique_lock<std::mutex>& held, Clock::time_point until) {
        while (running_ && quiet_ > 0 && due_ <= until) {
            const Clock::time_point at = due_;
            due_ += interval_;
            --quiet_;
            held.unlock();
            {
                const ClockHeldAt clock(CalendarTimeAt(at));
                tick_();
            }
            held.lock();
        }
    }

    // On the GUI thread as it wakes, before its handlers: they find the quiet
    // ticks that fell due while it slept done. As they may change what the ticks
    // do, the ticks after them run on time until a tick asks again.
    void CatchUp() {
        std::unique_lock held(GuiThreadTurns::Lock());
        if (quiet_ == 0) return;
        RunQuietTicks(held, Clock::now());
        quiet_ = 0;
        held.unlock();
        alarm_.Wake();
    }

    std::function<void()> tick_;
    std::function<int64_t()> quietAhead_;
    Alarm alarm_;
    // Guarded by GuiThreadTurns::Lock().
    bool stop_ = false;
    bool running_ = false;
    std::chrono::milliseconds interval_{0};
    Clock::time_point due_;
    int64_t quiet_ = 0;      // how many ticks from due_ on are quiet
    uint64_t settings_ = 0;  // counts the changes of the settings
    std::thread thread_;     // last: it starts once the rest is set
};

}  // namespace

struct TTimer::Impl {
    std::unique_ptr<TickThread> thread;
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>()) {
    const auto raise = [this] {
        if (OnTimer) OnTimer(this);
    };
    if (GuiThreadTurns::Enable()) {
        d->thread = std::make_unique<TickThread>(
            raise, [this] { return QuietTicksAhead ? QuietTicksAhead() : 0; });
    } else {
        d->timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&d->timer, &QTimer::timeout, raise);
    }
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::Restart() {
    const bool run = enabled_ && interval_ > 0;
    if (d->thread) {
        if (run)
            d->thread->Start(std::chrono::milliseconds(interval_));
        else
            d->thread->Stop();
    } else if (run) {
        d->timer.start(interval_);
    } else {
        d->timer.stop();
    }
}
