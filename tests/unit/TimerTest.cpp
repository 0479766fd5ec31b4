// The timer's ticks beside the event loop's handlers: a tick runs only while the
// loop runs, never at the same time as a handler of the GUI thread, and a change
// of its settings holds from that moment, also one made by its own handler. The
// same cases hold under GLib's event loop, where the ticks come from a thread of
// the timer's own, and under Qt's (QT_NO_GLIB=1), where they are Qt's timer.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "Clock.h"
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

// Ticks that the handler counts quiet wake nothing: they wait for the tick after
// them and run with it, so the timer asks again only once a burst; and each reads
// the calendar clock as at the moment it fell due, not as when it ran.
TEST(TimerTest, QuietTicksWaitForTheTickAfterThemAndReadTheClockOfTheirOwnTime) {
    if (!QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
        GTEST_SKIP() << "Qt's own timer raises every tick on time";
    using std::chrono::system_clock;
    constexpr auto kSlowInterval = 100ms;
    constexpr int kQuietAfterEach = 9;
    struct Tick {
        system_clock::time_point ranOnCalendar;
        std::time_t clock;
        bool asked = false;  // the timer asked after it: it was not run as quiet
    };
    std::vector<Tick> ticks;  // touched only in the timer's turns
    TTimer timer{nullptr};
    timer.OnTimer = [&](TObject*) {
        ticks.push_back({system_clock::now(), CurrentTime()});
    };
    timer.QuietTicksAhead = [&] {
        ticks.back().asked = true;
        return int64_t{kQuietAfterEach};
    };
    timer.SetInterval(static_cast<int32_t>(kSlowInterval.count()));
    RunLoop(2500ms);
    timer.SetEnabled(false);

    ASSERT_GE(ticks.size(), 15u);
    size_t asked = 0;
    for (size_t n = 0; n < ticks.size(); ++n) {
        if (ticks[n].asked) {
            ++asked;
            continue;
        }
        // The tick that ended its wait fell due (L - n) intervals after it, and ran
        // no earlier than that: so this one fell due no later than that much before.
        size_t after = n + 1;
        while (after < ticks.size() && !ticks[after].asked)
            ++after;
        if (after == ticks.size()) break;
        const auto latestDue = ticks[after].ranOnCalendar - (after - n) * kSlowInterval;
        EXPECT_LE(ticks[n].clock, system_clock::to_time_t(latestDue))
            << "tick " << n << " read the clock as when it ran, not when it fell due";
    }
    EXPECT_LE(asked, ticks.size() / 5) << "the timer woke for the quiet ticks";
}

// A handler of the GUI thread finds every quiet tick that fell due before it run
// already, though none of them ended its wait.
TEST(TimerTest, AHandlerOfTheGuiThreadFindsTheQuietTicksDueBeforeItDone) {
    std::atomic<int> ticks = 0;
    TTimer timer{nullptr};
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.QuietTicksAhead = [] { return int64_t{1} << 40; };
    constexpr int32_t kTenMilliseconds = 10;
    timer.SetInterval(kTenMilliseconds);
    int seenByHandler = -1;
    QTimer::singleShot(300ms, [&] { seenByHandler = ticks; });
    RunLoop(400ms);
    EXPECT_GE(seenByHandler, 20) << "of about 30 ticks due";
}

}  // namespace
