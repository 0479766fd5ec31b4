// Start-up and run modes of the real program: which command lines run the saver,
// the first picture it shows (device pixels 1:1 whatever scaling the environment
// asks for), a start that steps aside because a copy is already running (its
// settings dialog's window class is on the display), and the end when the X
// server goes away.
#include <X11/Xatom.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLineCases.h"
#include "SaverE2eTest.h"

namespace {

class StartupTest : public SaverE2eTest {
  protected:
    // Waits for the saver's full-screen window and its first picture.
    // At the desktop's scale, 1 unless Xft.dpi asks for more.
    void ExpectFirstPicture(ChildProcess& saver, int scale = 1) {
        ASSERT_TRUE(WaitForFullScreenWindowOf(saver));
        ExpectFirstPictureShown(scale);
    }

    // A running saver: its first picture and a hidden pointer; then a key press
    // ends it with status 0.
    void ExpectRunsUntilKeyPress(ChildProcess& saver, int scale = 1) {
        ASSERT_NO_FATAL_FAILURE(ExpectFirstPicture(saver, scale));
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); }))
            << "the pointer is still drawn over the saver";
        TapKey(X(), XK_Escape);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }

    // A start that ends at once with status 0 and never maps a window.
    void ExpectEndsAtOnceShowingNothing(const std::vector<std::string>& arguments) {
        MapWatcher watcher(DisplayName());
        EXPECT_EQ(Launcher().Run(arguments), ExitStatus::Code(0));
        const std::vector<Window> mapped = watcher.Mapped();
        EXPECT_TRUE(mapped.empty()) << mapped.size() << " window(s) mapped; the display now:\n"
                                    << Describe(ListWindows(X()));
    }
};

class CommandLineTest : public StartupTest,
                        public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, RunsOnlyWithExactFirstSwitch) {
    const CommandLineCase& c = GetParam();
    if (c.runs)
        ExpectRunsUntilKeyPress(Launcher().Start(c.arguments));
    else
        ExpectEndsAtOnceShowingNothing(c.arguments);
}

INSTANTIATE_TEST_SUITE_P(StartupTest, CommandLineTest, ::testing::ValuesIn(kCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A window made by another program, looked for among all windows of the display.
struct ForeignWindowCase {
    const char* name;
    TestWindowOptions window;
    bool insideFrame;  // reparented into a frame, as a window manager shows windows
    bool saverRuns;
};
void PrintTo(const ForeignWindowCase& c, std::ostream* out) { *out << c.name; }

const ForeignWindowCase kForeignWindows[] = {
    {"HiddenDialogClass", {.className = kDialogClass}, false, false},
    {"MappedDialogClass", {.className = kDialogClass, .mapped = true}, false, false},
    {"DialogClassInsideFrame", {.className = kDialogClass, .mapped = true}, true, false},
    // Only the class half of WM_CLASS names the class, and only as a whole.
    {"DialogNameAsInstanceOnly", {.instanceName = kDialogClass, .className = "Other"}, false, true},
    {"LongerClassName", {.className = "TForm22"}, false, true},
};

class ForeignWindowTest : public StartupTest,
                          public ::testing::WithParamInterface<ForeignWindowCase> {};

TEST_P(ForeignWindowTest, DialogClassOnDisplayStopsTheStart) {
    const ForeignWindowCase& c = GetParam();
    std::unique_ptr<TestWindow> frame;
    TestWindowOptions options = c.window;
    if (c.insideFrame) {
        frame = std::make_unique<TestWindow>(
            X(),
            TestWindowOptions{.className = "Frame", .mapped = true, .width = 300, .height = 200});
        options.parent = frame->Id();
    }
    const TestWindow window(X(), options);

    if (c.saverRuns)
        ExpectRunsUntilKeyPress(Launcher().Start({"/s"}));
    else
        ExpectEndsAtOnceShowingNothing({"/s"});
}

INSTANTIATE_TEST_SUITE_P(StartupTest, ForeignWindowTest, ::testing::ValuesIn(kForeignWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a runtime folder (a session started by hand, a host's stripped
// environment) the toolkit falls back to one of its own, and says nothing of it.
TEST_F(StartupTest, RunWithoutRuntimeFolderWritesNothing) {
    Launcher().UnsetEnvironment("XDG_RUNTIME_DIR");
    ExpectRunsUntilKeyPress(Launcher().Start({"/s"}));
    EXPECT_EQ(Launcher().Output(), "");
}

// The running copy's dialog exists from the start, hidden, and keeps its window
// class after it has been shown and hidden again: a second start ends at once
// without showing anything, and the first copy runs on.
TEST_F(StartupTest, SecondCopyStepsAsideWhileFirstRuns) {
    // A still scene keeps its first picture for the check below.
    ChildProcess& first = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(ExpectFirstPicture(first));
    const auto dialog = WaitForWindowOfClass(X(), kDialogClass);
    ASSERT_TRUE(dialog) << "no window of class " << kDialogClass << "; windows:\n"
                        << Describe(ListWindows(X()));
    EXPECT_FALSE(dialog->viewable);
    ExpectEndsAtOnceShowingNothing({"/s"});

    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    ASSERT_NO_FATAL_FAILURE(CloseDialog());
    ExpectEndsAtOnceShowingNothing({"-s"});

    EXPECT_TRUE(first.IsRunning()) << "the first copy ended with " << *first.Outcome();
    EXPECT_TRUE(WaitForFullScreenWindow(X(), 0ms)) << "the first copy's window is gone";
    TapKey(X(), XK_Escape);
    EXPECT_EQ(first.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// Scaling that a desktop asks of Qt: Qt's own variables change nothing, and the
// picture is at the desktop's scale, which only Xft.dpi sets (192 dpi: 2).
struct ScalingCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool doubleXftDpi;  // the X resource Xft.dpi at 192, twice the usual 96: scale 2
};
void PrintTo(const ScalingCase& c, std::ostream* out) { *out << c.name; }

const ScalingCase kScalings[] = {
    {"ScaleFactor", {{"QT_SCALE_FACTOR", "2"}}, false},
    {"ScreenScaleFactors", {{"QT_SCREEN_SCALE_FACTORS", "2"}}, false},
    {"AutoScreenScaleFactor", {{"QT_AUTO_SCREEN_SCALE_FACTOR", "1"}}, true},
    {"HighDpiScalingByXftDpi", {{"QT_ENABLE_HIGHDPI_SCALING", "1"}}, true},
    {"XftDpi", {}, true},
};

// The X resources on the root window, as xrdb sets them, for the length of a test.
class RootResources {
  public:
    RootResources(const XSession& x, const std::string& resources)
        : x_(x), property_(XInternAtom(x.Get(), "RESOURCE_MANAGER", False)) {
        XChangeProperty(x.Get(), x.Root(), property_, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        x.Sync();
    }
    ~RootResources() {
        XDeleteProperty(x_.Get(), x_.Root(), property_);
        x_.Sync();
    }
    RootResources(const RootResources&) = delete;
    RootResources& operator=(const RootResources&) = delete;

  private:
    const XSession& x_;
    Atom property_;
};

class ScalingTest : public StartupTest, public ::testing::WithParamInterface<ScalingCase> {
  protected:
    void ExpectPictureAtTheDesktopsScale() {
        const ScalingCase& c = GetParam();
        std::optional<RootResources> resources;
        if (c.doubleXftDpi) resources.emplace(X(), "Xft.dpi:\t192\n");
        ExpectRunsUntilKeyPress(
            Launcher().Start({"/s"}, {.environment = c.environment, .commandPrefix = {}}),
            c.doubleXftDpi ? 2 : 1);
    }
};

TEST_P(ScalingTest, SharedMemoryPathShowsTheDesktopsScaleOnly) {
    ExpectPictureAtTheDesktopsScale();
}

INSTANTIATE_TEST_SUITE_P(StartupTest, ScalingTest, ::testing::ValuesIn(kScalings),
                         [](const auto& info) { return std::string(info.param.name); });

// A server without shared memory, where the saver paints through the toolkit.
class ToolkitPathScalingTest : public ScalingTest {
  protected:
    static void SetUpTestSuite() { StartServer({}, XvfbOptions{.sharedMemory = false}); }
};

TEST_P(ToolkitPathScalingTest, ToolkitPathShowsTheDesktopsScaleOnly) {
    ExpectPictureAtTheDesktopsScale();
}

INSTANTIATE_TEST_SUITE_P(StartupTest, ToolkitPathScalingTest, ::testing::ValuesIn(kScalings),
                         [](const auto& info) { return std::string(info.param.name); });

// The X server going away under the running saver: it ends at once with status 0,
// saying so in one line.
TEST_F(StartupTest, LostDisplayEndsWithStatusZero) {
    auto server = std::make_unique<XvfbServer>();
    ZenuvaLauncher launcher(server->DisplayName());
    ChildProcess& saver = launcher.Start({"/s"});
    {
        const XSession x(server->DisplayName());
        ASSERT_TRUE(WaitForFullScreenWindow(x)) << "the saver never covered the screen";
    }
    server.reset();
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    const std::string output = launcher.Output();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

}  // namespace
