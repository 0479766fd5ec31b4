// The saver on a desktop of two monitors side by side: the scene on the primary,
// the other black with the pointer hidden, movements on either counted by one
// rule; monitors coming and going while it runs; a window another program maps
// meanwhile; and two starts at the same moment.
#include <string>
#include <vector>

#include "SaverE2eTest.h"
// After the test framework: Xlib defines names it uses.
#include "Monitors.h"
#include "WindowManager.h"

namespace {

constexpr int kMonitorWidth = 640;
constexpr int kMonitorHeight = 480;
const MonitorRect kPrimary{"LEFT", 0, 0, kMonitorWidth, kMonitorHeight};
const MonitorRect kSecond{"RIGHT", kMonitorWidth, 0, kMonitorWidth, kMonitorHeight};
constexpr int kRacingStarts = 20;
// How long a saver that must keep running is watched after an event.
constexpr auto kRunsOnWait = 300ms;

class DesktopTest : public SaverE2eTest {
  protected:
    static void SetUpTestSuite() { StartServer({2 * kMonitorWidth, kMonitorHeight}); }

    void SetUp() override {
        SaverE2eTest::SetUp();
        if (HasFatalFailure()) return;
        SetMonitors(X(), {kPrimary, kSecond});
    }

    // Starts the saver and waits for its window on the primary monitor.
    ChildProcess& StartSaver() {
        ChildProcess& saver = Launcher().Start({"/s"});
        const auto window = WaitForWindow(X(), [](const WindowInfo& w) {
            return w.viewable && w.className == "zenuva" && w.x == kPrimary.x &&
                   w.y == kPrimary.y && w.width == kPrimary.width && w.height == kPrimary.height &&
                   w.level == 1;
        });
        EXPECT_TRUE(window) << "no saver window on the primary monitor; windows:\n"
                            << Describe(ListWindows(X()));
        if (!window) return saver;
        saverWindow_ = window->id;
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
        EXPECT_TRUE(WaitUntil([&] { return PointerIsGrabbed(X()) && KeyboardIsGrabbed(X()); }))
            << "the saver holds neither the pointer nor the keyboard";
        return saver;
    }

    bool MonitorIsBlack(const MonitorRect& m) const {
        const Image shot = TakeScreenshot(X(), m.x, m.y, m.width, m.height);
        for (uint32_t p : shot.pixels)
            if (p != 0) return false;
        return true;
    }

    Window saverWindow_ = 0;
};

TEST_F(DesktopTest, SecondMonitorIsBlackWithThePointerHidden) {
    ChildProcess& saver = StartSaver();
    EXPECT_TRUE(WaitUntil([&] { return MonitorIsBlack(kSecond); }))
        << "the second monitor is not black: " << SaveArtifact(TakeScreenshot(X()), "screen");
    MovePointer(X(), kSecond.x + 100, 100);
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); }))
        << "the pointer shows over the second monitor";
    ASSERT_TRUE(saver.IsRunning());
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// Where the pointer rests while the saver starts, on one monitor or the other.
struct RestingPointer {
    const char* what;
    int x, y;  // on the screen
};
void PrintTo(const RestingPointer& pointer, std::ostream* out) { *out << pointer.what; }

class RestingPointerTest : public DesktopTest,
                           public ::testing::WithParamInterface<RestingPointer> {};

// The pointer resting over the scene or over the second monitor's cover is blank
// without a movement, in every start: the window under it may come before or
// after the grab, and the cover after the scene.
TEST_P(RestingPointerTest, IsHiddenWithoutAMovementInEveryStart) {
    constexpr int kStarts = 10;
    ExpectRestingPointerHidden(
        GetParam().x, GetParam().y,
        {kPrimary.x, kPrimary.y, kPrimary.x + kPrimary.width, kPrimary.y + kPrimary.height},
        kStarts);
}

INSTANTIATE_TEST_SUITE_P(Places, RestingPointerTest,
                         ::testing::Values(RestingPointer{"on the primary", 400, 300},
                                           RestingPointer{"on the second", kSecond.x + 320, 240}));

// The first movement records the place, wherever it is; a later one ends the saver
// once both coordinates differ from it, across monitors as within one. The pointer
// moves as a mouse does, in steps, so that the window it enters sees it move. The
// toolkit may deliver only the last of several quick steps, so any point along the
// line may be the one recorded: the points away differ from each of them in both
// coordinates.
TEST_F(DesktopTest, MovementsOnEitherMonitorFollowOneRule) {
    using Point = std::pair<int, int>;
    struct Case {
        const char* name;
        std::vector<Point> alongALine;  // the first records; the rest keep its X or its Y
        std::vector<Point> away;
    };
    const Case cases[] = {
        {"on the second monitor", {{900, 198}, {900, 200}, {900, 300}}, {{950, 350}}},
        {"from the primary to the second",
         {{298, 200}, {300, 200}, {790, 200}, {800, 200}},
         {{810, 260}}},
        {"from the second to the primary",
         {{800, 98}, {800, 100}, {800, 400}},
         {{110, 400}, {100, 410}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovePointer(X(), c.alongALine.front().first, c.alongALine.front().second - 5);
        ChildProcess& saver = StartSaver();
        for (const Point& p : c.alongALine)
            MovePointer(X(), p.first, p.second);
        EXPECT_FALSE(WaitUntil([&] { return !saver.IsRunning(); }, kRunsOnWait))
            << "a movement along a line ended it";
        for (const Point& p : c.away)
            MovePointer(X(), p.first, p.second);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }
}

TEST_F(DesktopTest, MonitorsComingAndGoingAreFollowed) {
    ChildProcess& saver = StartSaver();
    ASSERT_TRUE(WaitUntil([&] { return MonitorIsBlack(kSecond); }));
    DeleteMonitor(X(), kSecond.name);
    // Nothing covers the gone monitor's place any more: the white root shows.
    EXPECT_TRUE(WaitUntil([&] { return !MonitorIsBlack(kSecond); }))
        << "the cover of a removed monitor stays";
    SetMonitors(X(), {kPrimary, kSecond});
    EXPECT_TRUE(WaitUntil([&] { return MonitorIsBlack(kSecond); }))
        << "a monitor added while it runs is not covered";
    ASSERT_TRUE(saver.IsRunning());
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// Another program maps a window over the saver and gives it the keyboard: the
// saver comes back on top, and a key still reaches it.
TEST_F(DesktopTest, WindowMappedLaterTakesNeitherTheTopNorTheKeys) {
    ChildProcess& saver = StartSaver();
    TestWindowOptions options;
    options.mapped = true;
    options.x = 100;
    options.y = 100;
    TestWindow intruder(X(), options);
    XSetInputFocus(X().Get(), intruder.Id(), RevertToParent, CurrentTime);
    X().Sync();
    EXPECT_TRUE(WaitUntil([&] { return TopmostWindow(X()) != intruder.Id(); }))
        << "the new window stays above the saver";
    EXPECT_TRUE(WaitUntil([&] { return MonitorIsBlack(kSecond); }));
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "a key did not end the saver";
}

TEST_F(DesktopTest, OfTwoStartsAtOnceExactlyOneRuns) {
    for (int round = 0; round < kRacingStarts; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess& first = Launcher().Start({"/s"});
        ChildProcess& second = Launcher().Start({"/s"});
        // One steps aside at once, with status 0; the other shows the saver.
        ASSERT_TRUE(WaitUntil([&] { return !first.IsRunning() || !second.IsRunning(); }))
            << "both starts are still running";
        ChildProcess& loser = first.IsRunning() ? second : first;
        ChildProcess& winner = first.IsRunning() ? first : second;
        EXPECT_EQ(loser.Outcome(), ExitStatus::Code(0));
        ASSERT_TRUE(WaitUntil(
            [&] { return !winner.IsRunning() || FindWindowsOfClass(X(), "zenuva").size() > 0; }));
        ASSERT_TRUE(winner.IsRunning()) << "the start that won the claim ended";
        ASSERT_TRUE(WaitUntil([&] { return KeyboardIsGrabbed(X()); }))
            << "the saver never took the keyboard";
        TapKey(X(), XK_a);
        ASSERT_EQ(winner.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        // The next round starts on a display without the last saver's windows.
        ASSERT_TRUE(WaitUntil([&] { return ListViewableWindows(X()).empty(); }));
        ASSERT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); }));
    }
}

// Monitors in any order, of different sizes, with the primary anywhere among
// them: the scene shows on the primary monitor and nowhere else, and every other
// monitor has a black cover of its own.
class MonitorLayoutTest : public SaverE2eTest {
  protected:
    static constexpr ScreenSize kScreen{2560, 720};
    static void SetUpTestSuite() { StartServer(kScreen); }

    // The server's monitors become exactly these.
    void UseMonitors(const std::vector<MonitorRect>& monitors, size_t primary) {
        for (const MonitorRect& m : ListMonitors(X()))
            DeleteMonitor(X(), m.name);
        SetMonitors(X(), monitors, primary);
    }
};

TEST_F(MonitorLayoutTest, TheSceneIsOnThePrimaryAndEveryOtherMonitorIsBlack) {
    struct Layout {
        const char* name;
        std::vector<MonitorRect> monitors;
        size_t primary;
    };
    const Layout layouts[] = {
        {"primary first", {{"A", 0, 0, 800, 600}, {"B", 800, 0, 1280, 720}}, 0},
        {"primary second", {{"A", 0, 0, 1280, 720}, {"B", 1280, 0, 800, 600}}, 1},
        {"primary in the middle of three",
         {{"A", 0, 0, 640, 480}, {"B", 640, 0, 800, 600}, {"C", 1440, 0, 1024, 720}},
         1},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        UseMonitors(layout.monitors, layout.primary);
        const MonitorRect& primary = layout.monitors[layout.primary];
        ChildProcess& saver = Launcher().Start({"/s"});
        Image shot;
        const std::string failure = FirstPictureFailure(
            [&] {
                return TakeScreenshot(X(), primary.x, primary.y, primary.width, primary.height);
            },
            {primary.width, primary.height}, shot);
        EXPECT_TRUE(failure.empty())
            << failure << " " << SaveArtifact(TakeScreenshot(X()), "screen");
        for (const MonitorRect& m : layout.monitors) {
            if (&m == &primary) continue;
            const auto black = [&] {
                for (uint32_t p : TakeScreenshot(X(), m.x, m.y, m.width, m.height).pixels)
                    if (p != 0) return false;
                return true;
            };
            EXPECT_TRUE(WaitUntil(black))
                << "monitor " << m.name << " is not covered: " << Describe(ListWindows(X()))
                << SaveArtifact(TakeScreenshot(X()), "screen");
        }
        TapKey(X(), XK_a);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        ASSERT_TRUE(WaitUntil([&] { return ListViewableWindows(X()).empty(); }));
    }
}

}  // namespace
