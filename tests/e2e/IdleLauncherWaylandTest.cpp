// The idle launcher on headless Wayland desktops: GNOME's mutter, watched through
// its idle monitor on the session bus, and sway, watched through
// org_kde_kwin_idle. The saver is mostly a stand-in that notes each start in a
// file and runs until the test ends it, since the launcher cares only that its
// command runs; once it is the real saver, natively in mutter (GNOME has no
// other way to start it on idle). Keys come as a person's would there: through
// mutter's remote desktop interface, and through sway's virtual keyboard (wtype).
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "MutterSession.h"
#include "SwaySession.h"
#include "Wait.h"
#include "ZenuvaLauncher.h"

namespace {

constexpr int kIdleSeconds = 1;
// XK_space.
constexpr const char* kSpaceKeysym = "0x20";

// The stand-in saver: a line in the file for each start, then it runs until the
// file "<file>.end" appears, which it takes away as it ends.
std::string StandInSaver(const std::filesystem::path& starts) {
    return "sh -c 'echo start >> \"$0\"; while [ ! -e \"$0.end\" ]; do sleep 0.05; done; "
           "rm \"$0.end\"' " +
           starts.string();
}

// One test's desktop: mutter or sway, with the launcher and the stand-in in it.
class IdleLauncherWaylandTest : public ::testing::Test {
  protected:
    void StartMutter() {
        mutter_ = std::make_unique<MutterSession>();
        starts_ = mutter_->Home().Path() / "saver-starts";
    }
    void StartSway() {
        sway_ = std::make_unique<SwaySession>();
        starts_ = sway_->Home().Path() / "saver-starts";
    }
    ChildProcess& StartInDesktop(const std::vector<std::string>& command) {
        return mutter_ ? mutter_->Start(command) : sway_->Start(command);
    }
    std::string DesktopOutput() const {
        if (mutter_) return mutter_->Output();
        std::ifstream in(sway_->LogFile());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ChildProcess& StartIdleLauncher() { return StartIdleLauncher(StandInSaver(starts_)); }
    ChildProcess& StartIdleLauncher(const std::string& saver) {
        launcher_ = &StartInDesktop({ZENUVA_IDLE_BINARY, "--verbose", "--timeout",
                                     std::to_string(kIdleSeconds), "--command", saver});
        return *launcher_;
    }
    void TearDown() override {
        if (launcher_ && launcher_->IsRunning()) {
            EXPECT_EQ(launcher_->Stop(SIGTERM, kDefaultWait), ExitStatus::Code(0)) << Report();
        }
    }
    int Starts() const {
        std::ifstream in(starts_);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            ++count;
        return count;
    }
    // Ends the stand-in as a key ends the saver, and waits until the launcher saw it end.
    void EndSaver() {
        // Said either way: as the user's end, or as one at once when the
        // compositor told of the key only after the command's end.
        const auto ended = [&] { return Count("ended with status 0"); };
        const int before = ended();
        { std::ofstream(starts_.string() + ".end"); }
        EXPECT_TRUE(WaitUntil([&] { return ended() == before + 1; })) << Report();
    }
    // The desktop ends: the launcher ends with it, with status 0.
    void ExpectEndWithTheDesktop() {
        if (mutter_)
            mutter_->StopCompositor();
        else
            sway_->Compositor().Stop(SIGTERM, kDefaultWait);
        EXPECT_EQ(launcher_->WaitForExit(kDefaultWait), ExitStatus::Code(0)) << Report();
        EXPECT_EQ(Count("the display has gone"), 1) << Report();
    }
    int Count(const std::string& text) const {
        const std::string output = DesktopOutput();
        int count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
            ++count;
        return count;
    }
    std::string Report() const {
        return "programs:\n" + DesktopOutput() +
               (mutter_ ? "\nmutter:\n" + mutter_->CompositorLog() : std::string());
    }

    std::unique_ptr<MutterSession> mutter_;
    std::unique_ptr<SwaySession> sway_;
    std::filesystem::path starts_;
    ChildProcess* launcher_ = nullptr;
};

TEST_F(IdleLauncherWaylandTest, MutterIdleWatchStartsTheSaverAndARemoteDesktopKeyIsTheUsersReturn) {
    StartMutter();
    StartIdleLauncher();
    ASSERT_TRUE(WaitUntil([&] { return Starts() == 1; })) << Report();
    EXPECT_EQ(Count("through GNOME org.gnome.Mutter.IdleMonitor"), 1) << Report();

    // A key through the remote desktop interface: mutter takes it as the user's
    // input, and its user-active watch says so to the launcher.
    EXPECT_EQ(mutter_->Run({ZENUVA_REMOTE_DESKTOP_KEY, kSpaceKeysym}), ExitStatus::Code(0))
        << Report();
    EXPECT_TRUE(WaitUntil([&] { return Count("the user is active") == 1; })) << Report();
    EndSaver();

    // The next idle period starts it again, once.
    ASSERT_TRUE(WaitUntil([&] { return Starts() == 2; })) << Report();
    EXPECT_EQ(Count("idle: running"), 2) << Report();
    ExpectEndWithTheDesktop();
}

// GNOME on Wayland with the real saver: started after the idle time, it runs
// natively in mutter, quietly, until a key through the remote desktop interface
// ends it with 0.
TEST_F(IdleLauncherWaylandTest, MutterRunsTheRealSaverAfterIdleUntilAKeyEndsIt) {
    StartMutter();
    StartIdleLauncher(ZenuvaBinary() + " /s");
    ASSERT_TRUE(WaitUntil([&] { return Count("idle: running") == 1; })) << Report();
    // A key every moment from a remote desktop session whose keyboard stays:
    // one reaches the saver once its window has the keyboard.
    ChildProcess& keys =
        mutter_->Start({ZENUVA_REMOTE_DESKTOP_KEY, "--every", "300", kSpaceKeysym});
    EXPECT_TRUE(WaitUntil([&] { return Count("ended with status 0") == 1; })) << Report();
    keys.Stop(SIGTERM, kDefaultWait);
    EXPECT_EQ(Count("zenuva:"), 0) << Report();
    ExpectEndWithTheDesktop();
}

TEST_F(IdleLauncherWaylandTest, SwayKdeIdleStartsTheSaverEachIdlePeriodUnlessAnInhibitorHoldsIt) {
    StartSway();
    StartIdleLauncher();
    ASSERT_TRUE(WaitUntil([&] { return Starts() == 1; })) << Report();
    EXPECT_EQ(Count("through Wayland org_kde_kwin_idle"), 1) << Report();

    const auto key = [&] { EXPECT_TRUE(sway_->SendKey("space")) << Report(); };
    key();
    EXPECT_TRUE(WaitUntil([&] { return Count("the user is active") == 1; })) << Report();
    EndSaver();
    ASSERT_TRUE(WaitUntil([&] { return Starts() == 2; })) << Report();

    // A window whose idle inhibitor sway holds while it is open: after the key
    // that ends the saver, no start in three idle periods.
    // (A terminal running a long sleep: the user's own shell may be none at all.)
    ChildProcess& window =
        sway_->Start({"/usr/bin/foot", "--app-id=zenuva-inhibitor", "sleep", "600"});
    ASSERT_TRUE(WaitUntil([&] {
        return sway_->Run({"/usr/bin/swaymsg", "[app_id=zenuva-inhibitor] inhibit_idle open"})
                   .status == ExitStatus::Code(0);
    })) << Report();
    key();
    EndSaver();
    EXPECT_TRUE(
        HoldsThroughout([&] { return Starts() == 2; }, 3 * std::chrono::seconds(kIdleSeconds)))
        << Report();

    // Without it, the next idle period starts the saver.
    window.Stop(SIGTERM, kDefaultWait);
    key();
    EXPECT_TRUE(WaitUntil([&] { return Starts() == 3; })) << Report();
    EndSaver();
    ExpectEndWithTheDesktop();
}

}  // namespace
