// The display module under the real XScreenSaver daemon, as a user who chose
// Zenuva in its settings has it: activated, the screen shows the sea with a
// swimmer and fireflies; a key ends it, the module with it, and the screen is back.
// And as a user who ran zenuva-xscreensaver add on a settings file of theirs (none,
// or one XScreenSaver 6.06 wrote) and selected Zenuva from the daemon's list.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleScene.h"
#include "Processes.h"
#include "SaverE2eTest.h"
#include "UserHome.h"
#include "XClients.h"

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

// XScreenSaver runs no display module as root: the daemon runs as the
// unprivileged user of UserHome, in its home folder.
class HostHome : public UserHome {
  public:
    HostHome() : UserHome("zenuva-xss") {}
    // The saver's settings file, which the module reads too.
    void WriteZenuvaSettings(const std::string& text) const {
        const std::filesystem::path folder = Path() / "config" / "zenuva";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "ZENUVA.DEF", std::ios::binary) << text;
        HandToUser(folder);
        HandToUser(folder / "ZENUVA.DEF");
    }
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Module processes on this test's display: their command line names the module.
std::vector<pid_t> ModulesRunning(const std::string& displayName) {
    return ProgramsRunningOnDisplay(ZenuvaModuleBinary(), displayName);
}

class XScreenSaverTest : public SaverE2eTest {
  protected:
    // Runs the daemon in the home folder, activates it with the command's argument
    // (such as "-activate" or "-select 3"), and expects the scene until a key ends
    // it and the module with it.
    void ExpectSceneUntilAKey(const HostHome& home, const std::vector<std::string>& activate) {
        const auto environment = home.Environment();
        const auto command = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), "/usr/bin/xscreensaver-command");
            return Launcher().StartProgram(arguments, environment).WaitForExit(kDefaultWait) ==
                   ExitStatus::Code(0);
        };
        const Image before = TakeScreenshot(X());

        ChildProcess& daemon = Launcher().StartProgram(
            HostHome::AsUser({"/usr/bin/xscreensaver", "--no-splash"}), environment);
        // The daemon ends its helpers itself only when asked to exit.
        struct EndDaemon {
            std::function<void()> end;
            ~EndDaemon() { end(); }
        } endDaemon{[&] {
            command({"-exit"});
            daemon.WaitForExit(kDefaultWait);
        }};
        // It answers commands once it has started.
        ASSERT_TRUE(WaitUntil([&] { return command(activate); }, kDefaultWait, 200ms))
            << Launcher().Output();

        SceneReading reading;
        const bool shown = WaitUntil([&] {
            const Image screen = TakeScreenshot(X());
            reading = ReadScene(screen, Screen().width / 5, Screen().height / 5);
            return ShowsScene(screen, reading);
        });
        EXPECT_TRUE(shown) << reading.Describe() << "; "
                           << SaveArtifact(TakeScreenshot(X()), "active");
        // The host's guest: one connection to the display, its only way to the screen.
        const std::vector<pid_t> modules = ModulesRunning(DisplayName());
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(ConnectionsOfProcess(DisplayName(), modules.front()), 1);

        // XScreenSaver ignores input for a moment after it blanks: the key comes
        // again until the screen is back.
        const bool restored = WaitUntil([&] {
            TapKey(X(), XK_space);
            return WaitUntil([&] { return TakeScreenshot(X()) == before; }, 1s);
        });
        EXPECT_TRUE(restored) << SaveArtifact(TakeScreenshot(X()), "after-key");
        EXPECT_TRUE(WaitUntil([&] { return ModulesRunning(DisplayName()).empty(); }))
            << "the module still runs after the key";
    }
};

TEST_F(XScreenSaverTest, ShowsTheSceneWhenActivatedAndAKeyEndsIt) {
    const HostHome home;
    WriteUserSettings(home.Path());
    ExpectSceneUntilAKey(home, {"-activate"});
}

// The settings files the user starts from: none, or the one XScreenSaver 6.06's
// settings program wrote, with its full list.
struct ListCase {
    const char* name;
    const char* fixture;  // a file of tests/unit/data, or none
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

const ListCase kListCases[] = {
    {"NoSettingsFile", nullptr},
    {"WrittenByXScreenSaver606", "xscreensaver-6.06-settings"},
};

class ListCommandTest : public XScreenSaverTest, public ::testing::WithParamInterface<ListCase> {};

// Where Zenuva stands in the daemon's list, counted from 1: the user's entries come
// first, and the command writes Zenuva's after the last of them.
int PlaceInList(const std::string& settings) {
    std::istringstream lines(settings);
    int place = 0;
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("programs:", 0) == 0) inList = true;
        if (!inList || line.find("\\n") == std::string::npos) continue;
        ++place;
        if (line.find(ZenuvaModuleBinary() + " --root") != std::string::npos) return place;
    }
    return 0;
}

TEST_P(ListCommandTest, AddedModuleRunsWhenSelectedFromTheList) {
    const HostHome home;
    const std::filesystem::path file = home.Path() / ".xscreensaver";
    if (GetParam().fixture) {
        std::filesystem::copy_file(std::filesystem::path(ZENUVA_TEST_DATA_DIR) / GetParam().fixture,
                                   file);
        home.HandToUser(file);
    }
    // A scene that shows everything at once: a sea step and a blink on every tick,
    // every firefly, and a first swimmer that stays at its starting place a while.
    home.WriteZenuvaSettings("500\r\n1\r\n100\r\n1\r\n1\r\n1\r\n1\r\n0\r\n100\r\n10\r\n10\r\n");

    // Twice: the second run finds it listed and changes nothing.
    std::string afterFirst;
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Launcher()
                      .StartProgram(HostHome::AsUser({ZENUVA_LIST_COMMAND, "add"}),
                                    home.Environment())
                      .WaitForExit(kDefaultWait),
                  ExitStatus::Code(0))
            << Launcher().Output();
        if (run == 0) afterFirst = ReadText(file);
    }
    EXPECT_EQ(ReadText(file), afterFirst);
    const int place = PlaceInList(afterFirst);
    ASSERT_GT(place, 0) << "no entry of the module in:\n" << afterFirst;

    ExpectSceneUntilAKey(home, {"-select", std::to_string(place)});
}

INSTANTIATE_TEST_SUITE_P(XScreenSaverTest, ListCommandTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
