// Checks that the tests in the desktops' own sessions (GNOME Shell, KWin with
// plasmashell) share: the pointer's exit rule over two outputs, and the idle
// launcher starting the saver. Each takes the test's session, whose
// MovePointer(x, y), Click(), SendKey(name) and Start(command, extra, file) drive
// the desktop as a user would.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "Wait.h"
#include "ZenuvaLauncher.h"

// A way of the pointer over the outputs, in the layout's coordinates. Both
// sessions lay out the scene's output, 1280x720, at the origin and the other right
// of it from x 1280, at least 1024x720.
//
// The pointer rests at `resting` while the saver comes: where it enters a window
// is seen, not a movement (though the toolkit may report it as the first one).
// Then it moves through `alongALine`: every point keeps the column, or the row, of
// the resting point, so whichever of them the saver records as the first
// movement (the toolkit may deliver only the last of quick moves), none ends it.
// Then it clicks at `clicked`: the line's last point, or a point of another
// window that it jumps to, where it enters and is seen, so that a click there
// is no movement either. Then it moves through `away`, the last of which differs
// from every point before it in both coordinates and ends the saver. A move into
// another window is its entry, not a movement: the ways that end on another
// output make their last move inside it.
struct PointerWay {
    using Point = std::pair<int, int>;
    const char* what;
    Point resting;
    std::vector<Point> alongALine;
    Point clicked;
    std::vector<Point> away;
};

// A cover that reported its points on its own output rather than in the layout
// would keep the line's column at the last point of the two ways between the
// outputs (1280 to the left of it), and the saver would run on.
inline const std::vector<PointerWay> kPointerWays = {
    {"on the scene's output", {500, 200}, {{500, 300}, {500, 600}}, {500, 600}, {{560, 650}}},
    {"on the other output's cover",
     {1800, 200},
     {{1800, 300}, {1800, 600}},
     {1800, 600},
     {{1860, 650}}},
    {"along a row from the scene onto the cover, then off it there",
     {400, 300},
     {{800, 300}, {1500, 300}, {2150, 300}},
     {2150, 300},
     {{2080, 350}}},
    {"down a column of the cover, then a click where it enters the scene, then off it there",
     {1800, 150},
     {{1800, 200}, {1800, 450}},
     {540, 450},
     {{520, 470}}},
};

// How long a saver that must keep running is watched once the compositor has
// taken the pointer's events.
inline constexpr auto kPointerEventsArrive = 500ms;

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Takes the pointer along the way from where it rests over the running saver:
// the saver runs on along the line and after the click, and ends with
// status 0 and nothing written once the pointer moves away. `output` is what the
// saver wrote.
template <class Session>
void ExpectTheWayEndsTheSaverOnlyAway(Session& session, ChildProcess& saver, const PointerWay& way,
                                      const std::function<std::string()>& output) {
    for (const auto& [x, y] : way.alongALine)
        EXPECT_TRUE(session.MovePointer(x, y));
    EXPECT_FALSE(WaitUntil([&] { return !saver.IsRunning(); }, kPointerEventsArrive))
        << "a movement along the line ended it: " << output();
    if (way.clicked != way.alongALine.back()) {
        EXPECT_TRUE(session.MovePointer(way.clicked.first, way.clicked.second));
    }
    EXPECT_TRUE(session.Click());
    EXPECT_FALSE(WaitUntil([&] { return !saver.IsRunning(); }, kPointerEventsArrive))
        << "the click (or the move into its window) ended it: " << output();
    for (const auto& [x, y] : way.away)
        EXPECT_TRUE(session.MovePointer(x, y));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "a movement off the line's row and column did not end it";
    EXPECT_EQ(output(), "");
}

// The idle launcher started in the session with its own command (the zenuva
// beside it, with /s) and an idle time of two seconds: after it the saver comes
// (`saverShown` tells when its scene shows and it can take a key), a key ends it
// with 0, and the launcher runs on and starts it again after the next idle
// period. It watches idleness through `watcher`, as its verbose log names it.
// Neither writes a complaint, and SIGTERM then ends the launcher with 0. The
// launcher and the saver it runs write to `log`.
template <class Session>
void ExpectTheIdleLauncherRunsTheSaverEachIdlePeriod(Session& session,
                                                     const std::string& launcherBinary,
                                                     const std::filesystem::path& log,
                                                     const std::string& watcher,
                                                     const std::function<bool()>& saverShown) {
    ChildProcess& launcher =
        session.Start({launcherBinary, "--verbose", "--timeout", "2"}, {}, log.string());
    const auto count = [&](const std::string& part) { return Occurrences(ReadText(log), part); };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(WaitUntil([&] {
            return count("idle: running") == run || !launcher.IsRunning();
        })) << ReadText(log);
        ASSERT_TRUE(launcher.IsRunning()) << ReadText(log);
        ASSERT_TRUE(WaitUntil(saverShown)) << "the saver did not show: " << ReadText(log);
        EXPECT_TRUE(session.SendKey("q"));
        // The launcher says so when its command ends with 0 after the user's
        // return; a run that failed or ended by itself at once is a complaint.
        EXPECT_TRUE(WaitUntil([&] {
            return count("ended with status 0; waiting for the next idle period") == run;
        })) << ReadText(log);
        EXPECT_TRUE(launcher.IsRunning()) << ReadText(log);
    }
    const std::string text = ReadText(log);
    EXPECT_EQ(Occurrences(text, "watching idleness through " + watcher + ";"), 1) << text;
    EXPECT_EQ(Occurrences(text, "idle: running " + ZenuvaBinary() + " /s\n"), 2) << text;
    // The saver's own lines start so; the launcher's start "zenuva-idle:".
    EXPECT_EQ(Occurrences(text, "zenuva:"), 0) << text;
    EXPECT_EQ(launcher.Stop(SIGTERM, kDefaultWait), ExitStatus::Code(0)) << ReadText(log);
}
