// The timer's ticks beside the event loop's handlers: a tick runs only while the
// loop runs, never at the same time as a handler of the GUI thread, and a change
// of its settings holds from that moment, also one made by its own handler. The
// same cases hold under GLib's event loop, where the ticks come from a thread of
// the timer's own, and under Qt's (QT_NO_GLIB=1), where they are Qt's timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "Timer.h"

namespace {

using namespace std::chrono_literals;

constexpr int32_t kInterval = 2;  // ms
constexpr auto kLoopRun = 200ms;

// Runs the GUI thread's event loop for the time given.
void RunLoop(std::chrono::milliseconds length) {
    QEventLoop loop;
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Ticking {
    Ticking() {
        timer.SetInterval(kInterval);
        timer.OnTimer = [this](TObject*) { ++ticks; };
    }
    TTimer timer{nullptr};
    std::atomic<int> ticks = 0;
};

TEST(TimerTest, TicksOnlyWhileTheEventLoopRuns) {
    Ticking t;
    std::this_thread::sleep_for(kLoopRun);
    EXPECT_EQ(t.ticks, 0) << "a tick ran while the GUI thread was busy outside its loop";
    RunLoop(kLoopRun);
    EXPECT_GT(t.ticks, 0);
}

TEST(TimerTest, NeverTicksWhileAHandlerOfTheGuiThreadRuns) {
    Ticking t;
    std::atomic<bool> inHandler = false;
    std::atomic<int> overlaps = 0;
    t.timer.OnTimer = [&](TObject*) {
        ++t.ticks;
        if (inHandler) ++overlaps;
    };
    // Handlers that keep the GUI thread busy for longer than the interval, one
    // after another, with the loop sleeping in between.
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [&] {
        inHandler = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * kInterval));
        inHandler = false;
    });
    busy.start(1);
    RunLoop(kLoopRun);
    busy.stop();
    EXPECT_GT(t.ticks, 0);
    EXPECT_EQ(overlaps, 0);
}

TEST(TimerTest, ADisabledTimerTicksNoMoreEvenWhenItsHandlerDisabledIt) {
    Ticking t;
    t.timer.OnTimer = [&](TObject*) {
        ++t.ticks;
        t.timer.SetEnabled(false);
    };
    RunLoop(kLoopRun);
    EXPECT_EQ(t.ticks, 1);

    t.timer.SetEnabled(true);
    RunLoop(kLoopRun);
    EXPECT_EQ(t.ticks, 2) << "enabled again, it ticks again";
}

TEST(TimerTest, ATimerDisabledWhileItsTickWaitsForTheLoopDoesNotTick) {
    Ticking t;
    // The tick falls due while the GUI thread is busy, and waits for its loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * kInterval));
    t.timer.SetEnabled(false);
    RunLoop(kLoopRun);
    EXPECT_EQ(t.ticks, 0);
}

TEST(TimerTest, ATimerDestroyedWhileItsTickWaitsForTheLoopEndsWithoutTicking) {
    std::atomic<int> ticks = 0;
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(kInterval);
    timer->OnTimer = [&](TObject*) { ++ticks; };
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * kInterval));
    timer.reset();  // hangs here if the waiting tick held on to its wait
    RunLoop(std::chrono::milliseconds(10 * kInterval));
    EXPECT_EQ(ticks, 0);
}

}  // namespace
