// The idle launcher on X11: zenuva-idle on a private Xvfb, watching the X server's
// screen saver extension and starting the real saver. Input comes through XTest,
// which the server counts as the user's; the saver is seen by its window.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Processes.h"
#include "SaverE2eTest.h"
// After GoogleTest's headers, whose names Xlib's macros would otherwise replace.
#include <X11/extensions/scrnsaver.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string IdleLauncherBinary() { return ZENUVA_IDLE_BINARY; }

// Long enough that a broken launcher shows itself, short enough for a test.
constexpr int kIdleSeconds = 2;
constexpr auto kIdleTime = std::chrono::seconds(kIdleSeconds);
// The server counts idleness from the last input exactly; a little slack for the
// clocks of two processes.
constexpr auto kClockSlack = 100ms;
// The user's pace while active, well within the idle time.
constexpr auto kBetweenMovements = 200ms;
// The idle time of the tests that watch several idle periods pass.
constexpr int kShortIdleSeconds = 1;
constexpr auto kShortIdleTime = std::chrono::seconds(kShortIdleSeconds);

// The X server's screen saver time, as the server says it.
int ServerTimeout(const XSession& x) {
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(x.Get(), &timeout, &interval, &preferBlanking, &allowExposures);
    return timeout;
}

class IdleLauncherX11Test : public SaverE2eTest {
  protected:
    // Starts zenuva-idle with the idle time and the saver as its command, and waits
    // until it has set the server's timer.
    ChildProcess& StartIdleLauncher(int seconds, const std::string& command = "") {
        ChildProcess& launcher = Launcher().StartProgram(
            {IdleLauncherBinary(), "--verbose", "--timeout", std::to_string(seconds), "--command",
             command.empty() ? ZenuvaBinary() + " /s" : command});
        EXPECT_TRUE(WaitUntil([&] {
            return ServerTimeout(X()) == seconds || !launcher.IsRunning();
        })) << Launcher().Output();
        idleLauncher_ = &launcher;
        return launcher;
    }
    // The launcher ends by SIGTERM with 0, and leaves no window of the server's
    // own screen saver behind.
    void TearDown() override {
        if (idleLauncher_ && idleLauncher_->IsRunning()) {
            EXPECT_EQ(idleLauncher_->Stop(SIGTERM, kDefaultWait), ExitStatus::Code(0))
                << Launcher().Output();
        }
        SaverE2eTest::TearDown();
    }
    ChildProcess* idleLauncher_ = nullptr;
    int SaversRunning() const {
        return static_cast<int>(ProgramsRunningOnDisplay(ZenuvaBinary(), DisplayName()).size());
    }
    // The saver's window, or nothing; without waiting.
    bool SaverShown() const {
        for (const WindowInfo& window : ListViewableWindows(X()))
            if (IsFullScreen(window, X())) return true;
        return false;
    }
    // Waits for the saver's full-screen window; the time it took.
    std::optional<Clock::duration> WaitForSaver(Clock::time_point since) {
        if (!WaitForFullScreenWindow(X(), kIdleTime + kDefaultWait)) return std::nullopt;
        return Clock::now() - since;
    }
    // A key ends the saver: its window goes and its process with it.
    void EndSaverWithKey() {
        TapKey(X(), XK_space);
        EXPECT_TRUE(WaitUntil([&] { return !SaverShown() && SaversRunning() == 0; }))
            << Launcher().Output();
    }
};

TEST_F(IdleLauncherX11Test, StartsTheSaverAfterEachIdlePeriodAndNeverWhileTheUserIsActive) {
    const int userTimeout = ServerTimeout(X());
    ChildProcess& launcher = StartIdleLauncher(kIdleSeconds);
    ASSERT_TRUE(launcher.IsRunning()) << Launcher().Output();

    // Pointer movements for twice the idle time start nothing.
    MapWatcher mapped(DisplayName());
    const auto movingUntil = Clock::now() + 2 * kIdleTime;
    auto lastInput = Clock::now();
    for (int step = 0; Clock::now() < movingUntil; ++step) {
        MovePointer(X(), 100 + step % 50, 100 + step % 30);
        lastInput = Clock::now();
        std::this_thread::sleep_for(kBetweenMovements);
    }
    EXPECT_EQ(mapped.Mapped().size(), 0u) << "a window came up while the user was active";
    EXPECT_EQ(SaversRunning(), 0);

    // Then, without input, the saver after the idle time, counted from the last
    // movement (the loop sleeps after it).
    auto took = WaitForSaver(lastInput);
    ASSERT_TRUE(took) << "no saver after the idle time; " << Launcher().Output();
    EXPECT_GE(*took, kIdleTime - kClockSlack);
    EXPECT_EQ(SaversRunning(), 1);

    EndSaverWithKey();
    const auto keyTime = Clock::now();
    took = WaitForSaver(keyTime);
    ASSERT_TRUE(took) << "no saver after the second idle period; " << Launcher().Output();
    EXPECT_GE(*took, kIdleTime - kClockSlack);
    EndSaverWithKey();

    // SIGTERM ends it with 0, and the user's screen saver time is back.
    ASSERT_EQ(launcher.Stop(SIGTERM, kDefaultWait), ExitStatus::Code(0)) << Launcher().Output();
    EXPECT_EQ(ServerTimeout(X()), userTimeout);
    EXPECT_NE(Launcher().Output().find("X11 MIT-SCREEN-SAVER"), std::string::npos)
        << Launcher().Output();
}

TEST_F(IdleLauncherX11Test, NoStartWhileAProgramHoldsTheScreenSaverSuspended) {
    // A video player's connection, holding the screen saver suspended.
    XSession player(DisplayName());
    XScreenSaverSuspend(player.Get(), True);
    player.Sync();
    StartIdleLauncher(kShortIdleSeconds);

    // Three idle periods pass with nothing started.
    MapWatcher mapped(DisplayName());
    EXPECT_TRUE(HoldsThroughout([&] { return mapped.Mapped().empty() && SaversRunning() == 0; },
                                3 * kShortIdleTime))
        << "a saver started while the screen saver was suspended";

    // Once the player lets go, the next idle period starts the saver.
    XScreenSaverSuspend(player.Get(), False);
    player.Sync();
    ASSERT_TRUE(WaitForSaver(Clock::now())) << Launcher().Output();
    EndSaverWithKey();
}

TEST_F(IdleLauncherX11Test, NeverStartsASecondCopyThroughALongIdleness) {
    StartIdleLauncher(kShortIdleSeconds);
    ASSERT_TRUE(WaitForSaver(Clock::now())) << Launcher().Output();
    // Thirty idle periods without input: the saver that came still runs, alone.
    EXPECT_TRUE(HoldsThroughout([&] { return SaversRunning() == 1; }, 30 * kShortIdleTime))
        << Launcher().Output();

    // SIGTERM while it runs: the launcher ends it, ends with 0 and leaves no screen
    // saver of the server's own behind (the fixture looks for leftover windows).
    EXPECT_EQ(idleLauncher_->Stop(SIGTERM, kDefaultWait), ExitStatus::Code(0))
        << Launcher().Output();
    EXPECT_TRUE(WaitUntil([&] { return SaversRunning() == 0 && !SaverShown(); }))
        << Launcher().Output();
}

TEST_F(IdleLauncherX11Test, ACommandThatFailsIsReportedAndNotRepeatedWithinTheIdlePeriod) {
    const std::filesystem::path starts = Launcher().ConfigHome() / "starts";
    StartIdleLauncher(kShortIdleSeconds, "sh -c 'echo start >> \"$0\"; exit 3' " + starts.string());
    const auto startCount = [&] {
        std::ifstream in(starts);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            ++count;
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return startCount() == 1; })) << Launcher().Output();
    EXPECT_TRUE(WaitUntil([&] {
        return Launcher().Output().find("ended with status 3") != std::string::npos;
    })) << Launcher().Output();
    // The user stays away for three more idle times: no second try meanwhile.
    EXPECT_TRUE(HoldsThroughout([&] { return startCount() == 1; }, 3 * kShortIdleTime))
        << Launcher().Output();
    // After input, the next idle period tries again, once the back-off allows.
    MovePointer(X(), 30, 40);
    EXPECT_TRUE(WaitUntil([&] { return startCount() == 2; })) << Launcher().Output();
}

// Programs run by the launcher's tests on a server of their own, which the test ends.
TEST(IdleLauncherDisplayTest, EndsWithZeroWhenTheDisplayGoesAway) {
    auto server = std::make_unique<XvfbServer>();
    ZenuvaLauncher launcher(server->DisplayName());
    ChildProcess& idle = launcher.StartProgram(
        {IdleLauncherBinary(), "--verbose", "--timeout", "60", "--command", "true"});
    {
        const XSession x(server->DisplayName());
        ASSERT_TRUE(WaitUntil([&] { return ServerTimeout(x) == 60; })) << launcher.Output();
    }
    server.reset();
    EXPECT_EQ(idle.WaitForExit(kDefaultWait), ExitStatus::Code(0)) << launcher.Output();
}

struct RefusalCase {
    std::vector<std::string> arguments;
    int status;
    std::string messagePart;
};

class IdleLauncherRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// No display at all, or a bad command line: a message on stderr and the status.
TEST_P(IdleLauncherRefusalTest, SaysWhyAndEndsWithItsStatus) {
    const RefusalCase& c = GetParam();
    ZenuvaLauncher launcher("");
    std::vector<std::string> arguments = {IdleLauncherBinary()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ChildProcess& idle = launcher.StartProgram(
        arguments, {{"DISPLAY", ""}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}});
    EXPECT_EQ(idle.WaitForExit(kDefaultWait), ExitStatus::Code(c.status));
    EXPECT_NE(launcher.Output().find(c.messagePart), std::string::npos) << launcher.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Table, IdleLauncherRefusalTest,
    ::testing::Values(RefusalCase{{}, 1, "found no way to watch for idleness"},
                      RefusalCase{{"--timeout", "0"}, 2, "--timeout needs a whole number"},
                      RefusalCase{{"--frobnicate"}, 2, "unknown argument '--frobnicate'"},
                      RefusalCase{{"--help"}, 0, "Usage: zenuva-idle"}));

}  // namespace
