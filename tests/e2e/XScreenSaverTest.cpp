// The display module under the real XScreenSaver daemon, as a user who chose
// Zenuva in its settings has it: activated, the screen shows the sea with a
// swimmer and fireflies; a key ends it, the module with it, and the screen is back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ModuleScene.h"
#include "Processes.h"
#include "SaverE2eTest.h"
#include "UserHome.h"

namespace {

// Where the module lives is XScreenSaver's business; the test names the build's.
std::string ProgramsLine() {
    return "\"Zenuva\" " + ZenuvaModuleBinary() +
           " --root --sea-period 1 --glow-period 1 --fireflies 500 --swimmer1-period 100";
}

// A user's settings that choose the one module, with no fade, splash or lock in
// the way, and no blanking of its own before the test asks for it.
void WriteUserSettings(const std::filesystem::path& home) {
    std::ofstream out(home / ".xscreensaver");
    out << "timeout: 1:00:00\n"
           "lock: False\n"
           "fade: False\n"
           "unfade: False\n"
           "splash: False\n"
           "dpmsEnabled: False\n"
           "mode: one\n"
           "selected: 0\n"
           "programs: "
        << ProgramsLine() << " \\n\\\n\n";
}

// Module processes on this test's display: their command line names the module.
int ModulesRunning(const std::string& displayName) {
    return ProgramsRunningOnDisplay(ZenuvaModuleBinary(), displayName);
}

using XScreenSaverTest = SaverE2eTest;

TEST_F(XScreenSaverTest, ShowsTheSceneWhenActivatedAndAKeyEndsIt) {
    // XScreenSaver runs no display module as root.
    const UserHome home("zenuva-xss");
    WriteUserSettings(home.Path());
    const auto environment = home.Environment();
    const auto command = [&](const std::string& what) {
        return Launcher()
                   .StartProgram({"/usr/bin/xscreensaver-command", what}, environment)
                   .WaitForExit(kDefaultWait) == ExitStatus::Code(0);
    };
    const Image before = TakeScreenshot(X());

    ChildProcess& daemon = Launcher().StartProgram(
        UserHome::AsUser({"/usr/bin/xscreensaver", "--no-splash"}), environment);
    // The daemon ends its helpers itself only when asked to exit.
    struct EndDaemon {
        std::function<void()> end;
        ~EndDaemon() { end(); }
    } endDaemon{[&] {
        command("-exit");
        daemon.WaitForExit(kDefaultWait);
    }};
    // It answers commands once it has started.
    ASSERT_TRUE(WaitUntil([&] { return command("-activate"); }, kDefaultWait, 200ms))
        << Launcher().Output();

    SceneReading reading;
    const bool shown = WaitUntil([&] {
        const Image screen = TakeScreenshot(X());
        reading = ReadScene(screen, Screen().width / 5, Screen().height / 5);
        return ShowsScene(screen, reading);
    });
    EXPECT_TRUE(shown) << reading.Describe() << "; " << SaveArtifact(TakeScreenshot(X()), "active");

    // XScreenSaver ignores input for a moment after it blanks: the key comes
    // again until the screen is back.
    const bool restored = WaitUntil([&] {
        TapKey(X(), XK_space);
        return WaitUntil([&] { return TakeScreenshot(X()) == before; }, 1s);
    });
    EXPECT_TRUE(restored) << SaveArtifact(TakeScreenshot(X()), "after-key");
    EXPECT_TRUE(WaitUntil([&] { return ModulesRunning(DisplayName()) == 0; }))
        << "the module still runs after the key";
}

}  // namespace
