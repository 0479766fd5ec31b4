// The timer on Qt. Where the GUI thread's event loop lets other threads take
// turns with it, the timer waits on a thread of its own and raises OnTimer there
// in a turn, while the event loop sleeps: a tick wakes only that thread, not the
// toolkit's loop. Elsewhere it is Qt's precise timer, which the event loop
// delivers. Either way OnTimer never runs beside another handler.
#include "Timer.h"

#include <QTimer>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "Alarm.h"
#include "GuiThreadTurns.h"

namespace {

using Clock = Alarm::Clock;

// Raises `tick` every interval on a thread of its own, each time in a turn with
// the GUI thread. Its settings change on the GUI thread or in a turn.
class TickThread {
  public:
    explicit TickThread(std::function<void()> tick)
        : tick_(std::move(tick)), thread_([this] { Run(); }) {}

    ~TickThread() {
        Change([this] { stop_ = true; });
        thread_.join();
    }

    // As a precise timer's start and stop: the first tick one interval from now.
    void Start(std::chrono::milliseconds interval) {
        Change([&] {
            interval_ = interval;
            due_ = Clock::now() + interval;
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
            if (!running_ || Clock::now() < due_) {
                // Asleep without the lock, which a change takes.
                const uint32_t seen = alarm_.Seen();
                const std::optional<Clock::time_point> until =
                    running_ ? std::optional(due_) : std::nullopt;
                held.unlock();
                alarm_.SleepUntil(until, seen);
                held.lock();
                continue;
            }
            // A tick that waited for its turn while the settings changed is not
            // the one they asked for.
            const uint64_t settings = settings_;
            if (!GuiThreadTurns::TakeTurn(held, [&] { return stop_ || settings_ != settings; }))
                continue;
            held.unlock();
            tick_();
            GuiThreadTurns::EndTurn();
            held.lock();
            if (settings_ == settings) {
                // As Qt's precise timers: one interval after the tick that was due,
                // or after now where that has passed already.
                const Clock::time_point now = Clock::now();
                due_ += interval_;
                if (due_ < now) due_ = now + interval_;
            }
        }
    }

    std::function<void()> tick_;
    Alarm alarm_;
    // Guarded by GuiThreadTurns::Lock().
    bool stop_ = false;
    bool running_ = false;
    std::chrono::milliseconds interval_{0};
    Clock::time_point due_;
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
        d->thread = std::make_unique<TickThread>(raise);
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
