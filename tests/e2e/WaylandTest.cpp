// The saver in a Wayland session: headless sway with two outputs side by side.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "SaverE2eTest.h"
#include "SwaySession.h"
#include "ZenuvaLauncher.h"

namespace {

// The saver window's title, and the dialog's.
constexpr const char* kSaverTitle = "ゼヌーバスクリーンセーバ";
constexpr const char* kDialogTitle = "設定です";
// Longer than the saver waits before it takes a keyboard gone from all its
// windows for one lost to another program.
constexpr auto kFocusChangeSettles = 1s;

// The compositor draws the pointer into the picture when asked: where it
// stands, the background does not show.
TEST(SwaySessionTest, OutputsShowTheBackgroundAndThePointerWhereItIsMoved) {
    const SwayOptions options;
    SwaySession sway(options);
    ASSERT_EQ(sway.Outputs().size(), options.outputs.size());
    // The second output lies right of the first.
    const SwayOutput& right = sway.Outputs()[1];
    EXPECT_EQ(right.area.left, options.outputs[0].width);
    ASSERT_TRUE(sway.MovePointer(right.area.left + 100, 100));

    const Image left = sway.Capture(sway.Outputs()[0].name);
    EXPECT_EQ(left.width, options.outputs[0].width);
    EXPECT_EQ(left.height, options.outputs[0].height);
    EXPECT_EQ(left.Count(options.background), left.width * left.height);
    const Image pointed = sway.Capture(right.name, true);
    EXPECT_EQ(pointed.width, options.outputs[1].width);
    EXPECT_NE(pointed.Pixel(101, 101), options.background) << "no pointer where it was moved";
    EXPECT_EQ(pointed.Crop(200, 0, pointed.width - 200, pointed.height).Count(options.background),
              (pointed.width - 200) * pointed.height);
}

// The saver in a fresh session of its own, without XWayland: the program has
// only the Wayland display.
class WaylandSaverTest : public ::testing::Test {
  protected:
    explicit WaylandSaverTest(SwayOptions options = {}) : options_(std::move(options)) {}

    void SetUp() override {
        sway_ = std::make_unique<SwaySession>(options_);
        outputFile_ = sway_->Home().Path().parent_path() / "zenuva.log";
        // A scene that holds still, so that a capture that takes its time still
        // sees the first picture.
        WriteSettings(StillSceneSettings());
    }

    void WriteSettings(const SaverSettings& values) {
        const std::filesystem::path settings = sway_->Home().Path() / "config" / "zenuva";
        std::filesystem::create_directories(settings);
        std::ofstream(settings / "ZENUVA.DEF", std::ios::binary) << SettingsText(values);
        UserHome::HandToUser(settings);
    }

    SwaySession& Sway() { return *sway_; }
    const SwayOutput& SceneOutput() { return Sway().Outputs()[0]; }
    const SwayOutput& OtherOutput() { return Sway().Outputs()[1]; }
    ScreenSize SceneSize() { return options_.outputs[0]; }

    // Starts `zenuva /s` in the session; its stdout and stderr go to Output().
    ChildProcess& StartSaver(const std::map<std::string, std::string>& extra = {}) {
        return Sway().Start({ZenuvaBinary(), "/s"}, extra, outputFile_.string());
    }
    // Starts it and waits until its windows are there; the pointer then enters
    // the scene at (x, y).
    ChildProcess& StartMappedSaver(int x, int y) {
        // The pointer waits on the other output, so that it enters the scene's
        // window (where it enters is seen, not a movement) when it comes.
        EXPECT_TRUE(Sway().MovePointer((OtherOutput().area.left + OtherOutput().area.right) / 2,
                                       (OtherOutput().area.top + OtherOutput().area.bottom) / 2));
        ChildProcess& saver = StartSaver();
        // The headless outputs show a new window only once something else changes
        // on them, as the pointer does: it comes once the saver's windows are there.
        EXPECT_TRUE(WaitUntil([&] {
            if (!saver.IsRunning()) return true;
            const std::vector<SwayWindow> windows = Sway().Windows();
            return windows.size() == Sway().Outputs().size() && FindWindow(windows, kSaverTitle);
        })) << Output();
        EXPECT_TRUE(Sway().MovePointer(x, y));
        return saver;
    }
    // Starts it and waits until the scene output shows the first picture, the
    // pointer hidden where it entered at (x, y).
    ChildProcess& StartShownSaver(int x = 100, int y = 100) {
        ChildProcess& saver = StartMappedSaver(x, y);
        Image shot;
        const std::string failure = FirstPictureFailure(
            [&] { return Sway().Capture(SceneOutput().name); }, SceneSize(), shot);
        EXPECT_TRUE(saver.IsRunning()) << Output();
        EXPECT_TRUE(failure.empty()) << failure;
        return saver;
    }
    // Where the compositor puts the dialog: over the middle of the scene's output.
    bool DialogShown() {
        const Image scene = Sway().Capture(SceneOutput().name);
        return scene.Pixel(scene.width / 2, scene.height / 2) != 0x000000;
    }
    std::string Output() const {
        std::ifstream in(outputFile_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const SwayOptions options_;
    std::unique_ptr<SwaySession> sway_;
    std::filesystem::path outputFile_;
};

// A native Wayland start with nothing of X around: the scene comes up on the
// first output, a key ends it with 0, and nothing is written on stderr.
TEST_F(WaylandSaverTest, RunsNativelyAndAKeyEndsItQuietly) {
    ChildProcess& saver = StartSaver();
    const Image raised = LoadSprite("raised");
    const int left = SceneSize().width / 5, top = SceneSize().height / 5;
    EXPECT_TRUE(WaitUntil([&] {
        return !saver.IsRunning() ||
               Sway().Capture(SceneOutput().name).Crop(left, top, raised.width, raised.height) ==
                   raised;
    }));
    ASSERT_TRUE(saver.IsRunning()) << Output();
    EXPECT_TRUE(Sway().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

TEST_F(WaylandSaverTest, TheCompositorGoingAwayEndsTheSaverWithZeroAndOneLine) {
    ChildProcess& saver = StartSaver();
    ASSERT_TRUE(WaitUntil(
        [&] { return !saver.IsRunning() || Sway().Capture(SceneOutput().name).Pixel(0, 0) == 0; }));
    Sway().Compositor().Stop(SIGKILL, std::chrono::seconds(5));
    EXPECT_EQ(saver.WaitForExit(std::chrono::seconds(5)), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "zenuva: Lost the connection to the Wayland display\n");
}

// The compositor's idle hook starts the saver as a user sets it up; a key ends
// it and the desktop is back.
TEST_F(WaylandSaverTest, SwayidleStartsItAfterTheTimeoutAndAKeyEndsIt) {
    ChildProcess& idle =
        Sway().Start({"/usr/bin/swayidle", "-w", "timeout", "2", ZenuvaBinary() + " /s"}, {},
                     outputFile_.string());
    const Image raised = LoadSprite("raised");
    const int left = SceneSize().width / 5, top = SceneSize().height / 5;
    const auto sceneShown = [&] {
        return Sway().Capture(SceneOutput().name).Crop(left, top, raised.width, raised.height) ==
               raised;
    };
    EXPECT_TRUE(WaitUntil(sceneShown)) << Output();
    EXPECT_TRUE(Sway().SendKey("q"));
    EXPECT_TRUE(WaitUntil([&] {
        return Sway().Capture(SceneOutput().name).Pixel(0, 0) == options_.background;
    })) << "the saver did not end";
    // swayidle's own complaints (no D-Bus here) share the log: it is not judged.
    EXPECT_TRUE(idle.IsRunning());
}

TEST_F(WaylandSaverTest, ShowsTheFirstPictureOnOneOutputBlacksOutTheOtherAndAKeyEndsIt) {
    ChildProcess& saver = StartShownSaver();
    // The compositor shows the cover once it has its first frame: wait for it.
    // The pointer waited in the middle of that output while the cover was
    // mapped, and has left it since: no arrow of the compositor's stays there.
    Image other;
    EXPECT_TRUE(WaitUntil([&] {
        other = Sway().Capture(OtherOutput().name, true);
        return other.Count(0x000000) == other.width * other.height;
    })) << "the other output is not black: "
        << other.width * other.height - other.Count(0x000000) << " pixels are not";
    EXPECT_TRUE(Sway().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

// Where the pointer rests when the saver starts: an output, and a point on it.
struct RestingPointer {
    const char* what;
    size_t output;
    int x, y;  // on that output
};
void PrintTo(const RestingPointer& pointer, std::ostream* out) { *out << pointer.what; }

class WaylandRestingPointerTest : public WaylandSaverTest,
                                  public ::testing::WithParamInterface<RestingPointer> {};

// The pointer resting over a window of the saver (the scene, or the other
// output's cover) is hidden without a movement and stays hidden. sway tells a
// window the pointer has entered it only when it looks again at what lies under
// a resting pointer, which a newly mapped window need not make it do; until then
// the window cannot hide it and sway draws its own arrow there.
TEST_P(WaylandRestingPointerTest, ThePointerIsHiddenWithoutAMovement) {
    // Whether sway looks again is a race with the windows' first frames: every
    // start must win it.
    constexpr int kStarts = 10;
    // Long after the windows' first frames: the pointer must be hidden by then,
    // and stay so while nothing moves.
    constexpr auto kRestingTime = 5s;
    // sway's arrow reaches this far right of and below the pointer's point, and
    // a few pixels left of and above it.
    constexpr int kArrowReach = 48, kArrowMargin = 8;
    const RestingPointer& pointer = GetParam();
    const SwayOutput& output = Sway().Outputs()[pointer.output];
    const auto aroundPointer = [&](bool withPointer) {
        return Sway()
            .Capture(output.name, withPointer)
            .Crop(pointer.x - kArrowMargin, pointer.y - kArrowMargin, kArrowReach, kArrowReach);
    };
    const Image raised = LoadSprite("raised");
    const int left = SceneSize().width / 5, top = SceneSize().height / 5;
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(Sway().MovePointer(output.area.left + pointer.x, output.area.top + pointer.y));
        // The arrow shows over the desktop before the start: its going is the
        // saver's doing.
        ASSERT_LT(aroundPointer(true).Count(options_.background), kArrowReach * kArrowReach)
            << "no arrow where the pointer rests before the start";
        ChildProcess& saver = StartSaver();
        // The first picture: the swimmer's raised wings on the scene's output.
        ASSERT_TRUE(WaitUntil([&] {
            return !saver.IsRunning() ||
                   Sway().Capture(SceneOutput().name)
                           .Crop(left, top, raised.width, raised.height) == raised;
        }));
        ASSERT_TRUE(saver.IsRunning()) << Output();
        std::this_thread::sleep_for(kRestingTime);
        ASSERT_TRUE(saver.IsRunning()) << Output();
        const Image around = aroundPointer(true);
        EXPECT_EQ(around.Count(0x000000), kArrowReach * kArrowReach)
            << "the arrow shows at (" << pointer.x << "," << pointer.y << ") on " << output.name
            << ": " << kArrowReach * kArrowReach - around.Count(0x000000)
            << " pixels are not black, "
            << kArrowReach * kArrowReach - aroundPointer(false).Count(0x000000)
            << " without grim's pointer";
        EXPECT_TRUE(Sway().SendKey("q"));
        ASSERT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0)) << Output();
        // The next start begins on the desktop, the arrow shown again.
        ASSERT_TRUE(WaitUntil([&] { return Sway().Windows().empty(); }));
    }
    EXPECT_EQ(Output(), "");
}

// The scene's output is 1920x1080, the other 1024x768; both points lie away
// from the first picture's swimmer.
INSTANTIATE_TEST_SUITE_P(Places, WaylandRestingPointerTest,
                         ::testing::Values(RestingPointer{"on the scene", 0, 960, 700},
                                           RestingPointer{"on the cover", 1, 512, 384}));

// Alt opens the dialog over the saver with the keyboard; a start beside it ends
// at once; a click on an arrow changes the running scene; Alt closes it and a
// key then ends the saver.
TEST_F(WaylandSaverTest, AltOpensTheDialogWhoseArrowsChangeTheSceneAndAltClosesIt) {
    // A sea step on every tick draws each active swimmer where it stands.
    SaverSettings settings = StillSceneSettings();
    settings.SeaPeriod = 1;
    WriteSettings(settings);
    ChildProcess& saver = StartMappedSaver(100, 100);
    ASSERT_TRUE(Sway().SendKey("Alt_L"));
    const std::optional<SwayWindow> dialog = Sway().SettledWindow(kDialogTitle, saver);
    ASSERT_TRUE(dialog) << Output();

    EXPECT_EQ(StartSaver().WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "a start beside the open dialog";

    // The swimmer count's right arrow, in the dialog's 120-dpi design scaled to
    // its real width: one step behind, the third click stores 3.
    constexpr int kDialogDesignWidth = 234;
    constexpr int kArrowX = 136 + 27, kArrowY = 24 + 10;  // UpDown6's right half
    const int width = dialog->content.right - dialog->content.left;
    const auto scaled = [&](int design) { return design * width / kDialogDesignWidth; };
    ASSERT_TRUE(Sway().MovePointer(dialog->content.left + scaled(kArrowX),
                                   dialog->content.top + scaled(kArrowY)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Sway().Click());

    ASSERT_TRUE(Sway().SendKey("Alt_L"));
    EXPECT_TRUE(WaitUntil([&] { return !FindWindow(Sway().Windows(), kDialogTitle); }));
    const int placeX = SceneSize().width * 5 / 7, placeY = SceneSize().height * 5 / 7;
    EXPECT_TRUE(WaitUntil([&] {
        return FindSwimmer(Sway().Capture(SceneOutput().name),
                           {placeX, placeY, placeX + 1, placeY + 1})
            .has_value();
    })) << "no third swimmer; the dialog's contents at ("
        << dialog->content.left << "," << dialog->content.top << "), " << width << " wide";
    EXPECT_TRUE(Sway().SendKey("Escape"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

// With keys alone, whatever window of the program the compositor leaves the
// keyboard on (sway keeps it on the full-screen saver while the dialog opens
// over it): Alt opens the dialog, a key typed meanwhile goes into its focused
// box, Alt closes it, and a key then ends the saver.
TEST_F(WaylandSaverTest, KeysAloneWorkTheDialogAndEndTheSaver) {
    struct Case {
        const char* name;
        std::vector<std::string> typedIntoTheDialog;
    };
    const Case cases[] = {{"Alt, Alt, q", {}}, {"Alt, a digit, Alt, q", {"7"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess& saver = StartShownSaver();
        ASSERT_TRUE(Sway().SendKey("Alt_L"));
        std::optional<SwayWindow> dialog;
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<SwayWindow> windows = Sway().Windows();
            if (const SwayWindow* found = FindWindow(windows, kDialogTitle)) dialog = *found;
            return dialog || !saver.IsRunning();
        })) << Output();
        ASSERT_TRUE(saver.IsRunning()) << Output();
        const auto dialogPicture = [&] {
            return Sway()
                .Capture(SceneOutput().name)
                .Crop(dialog->content.left, dialog->content.top,
                      dialog->content.right - dialog->content.left,
                      dialog->content.bottom - dialog->content.top);
        };
        // Its place counts once two looks a moment apart agree.
        Image before;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const Image last = before;
                before = dialogPicture();
                return before == last;
            },
            kDefaultWait, 300ms));
        for (const std::string& key : c.typedIntoTheDialog)
            ASSERT_TRUE(Sway().SendKey(key));
        if (!c.typedIntoTheDialog.empty()) {
            EXPECT_TRUE(WaitUntil([&] { return !(dialogPicture() == before); }))
                << "the key did not reach the dialog's box";
        }
        ASSERT_TRUE(Sway().SendKey("Alt_L"));
        EXPECT_TRUE(WaitUntil([&] { return !FindWindow(Sway().Windows(), kDialogTitle); }))
            << "Alt did not close the dialog";
        EXPECT_TRUE(Sway().SendKey("q"));
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        EXPECT_EQ(Output(), "");
        std::filesystem::remove(outputFile_);
    }
}

// A click on the other output's cover gives it the keyboard; a key there ends
// the saver as over the scene, and Alt there opens the dialog.
TEST_F(WaylandSaverTest, AKeyAfterAClickOnTheOtherOutputActsAsOverTheScene) {
    const SwayOutput& other = OtherOutput();
    const int otherX = (other.area.left + other.area.right) / 2;
    const int otherY = (other.area.top + other.area.bottom) / 2;
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    const Case cases[] = {{"q", {"q"}}, {"Alt, Alt, q", {"Alt_L", "Alt_L", "q"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess& saver = StartShownSaver();
        ASSERT_TRUE(WaitUntil([&] { return Sway().Windows().size() == 2; }));
        ASSERT_TRUE(Sway().MovePointer(otherX, otherY));
        ASSERT_TRUE(Sway().Click());
        EXPECT_FALSE(WaitUntil([&] { return !saver.IsRunning(); }, kFocusChangeSettles))
            << "the click ended the saver: " << Output();
        bool dialogOpen = false;
        for (const std::string& key : c.keys) {
            ASSERT_TRUE(Sway().SendKey(key));
            if (key != "Alt_L") continue;
            // Alt opens the dialog, or closes it.
            dialogOpen = !dialogOpen;
            EXPECT_TRUE(WaitUntil([&] {
                return (FindWindow(Sway().Windows(), kDialogTitle) != nullptr) == dialogOpen;
            })) << "Alt did not "
                << (dialogOpen ? "open" : "close") << " the dialog";
        }
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        EXPECT_EQ(Output(), "");
        std::filesystem::remove(outputFile_);
    }
}

// An output plugged in while the saver runs is covered in black; the saver runs
// on and a key ends it.
TEST_F(WaylandSaverTest, CoversAnOutputAddedWhileItRuns) {
    ChildProcess& saver = StartShownSaver();
    ASSERT_EQ(Sway().Run({"/usr/bin/swaymsg", "create_output"}).status, ExitStatus::Code(0));
    ASSERT_TRUE(WaitUntil([&] { return Sway().RereadOutputs().size() == 3; }));
    const SwayOutput added = Sway().Outputs()[2];
    EXPECT_TRUE(WaitUntil([&] { return Sway().Windows().size() == 3; }))
        << "no cover on the new output";
    // The pointer's arrival lets the headless output show its new window.
    ASSERT_TRUE(Sway().MovePointer((added.area.left + added.area.right) / 2, 10));
    Image picture;
    EXPECT_TRUE(WaitUntil([&] {
        picture = Sway().Capture(added.name);
        return picture.Count(0x000000) == picture.width * picture.height;
    })) << "the new output is not black";

    EXPECT_TRUE(saver.IsRunning());
    EXPECT_TRUE(Sway().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

// The same session nested in another, where an output can be unplugged.
class NestedWaylandSaverTest : public WaylandSaverTest {
  protected:
    NestedWaylandSaverTest() : WaylandSaverTest(SwayOptions{.nested = true}) {}
};

// An output unplugged while the saver runs takes its cover with it; the scene
// stays shown on its own output and a key ends the saver.
TEST_F(NestedWaylandSaverTest, DropsTheCoverOfAnOutputUnpluggedWhileItRuns) {
    ChildProcess& saver = StartShownSaver();
    ASSERT_TRUE(WaitUntil([&] { return Sway().Windows().size() == 2; }));
    ASSERT_TRUE(Sway().RemoveOutput(OtherOutput().name));
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<SwayWindow> windows = Sway().Windows();
        return windows.size() == 1 && FindWindow(windows, kSaverTitle);
    })) << "the unplugged output's cover stays";
    const Image raised = LoadSprite("raised");
    const int left = SceneSize().width / 5, top = SceneSize().height / 5;
    EXPECT_TRUE(WaitUntil([&] {
        return Sway().Capture(SceneOutput().name).Crop(left, top, raised.width, raised.height) ==
               raised;
    })) << "the scene is not shown";

    EXPECT_TRUE(saver.IsRunning());
    EXPECT_TRUE(Sway().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

// A path of the pointer in the layout's coordinates, from where it enters the
// scene, and whether it ends the saver.
struct PointerPath {
    const char* what;
    std::vector<std::pair<int, int>> points;
    bool ends;
};
void PrintTo(const PointerPath& path, std::ostream* out) { *out << path.what; }

class WaylandPointerTest : public WaylandSaverTest,
                           public ::testing::WithParamInterface<PointerPath> {};

// The exit rule holds in one frame over both outputs: a movement ends the saver
// once the pointer has left both the row and the column of its first movement.
TEST_P(WaylandPointerTest, MovementsEndTheSaverByTheOneRuleOnEveryOutput) {
    const PointerPath& path = GetParam();
    // Where the pointer enters is seen, not a movement.
    ChildProcess& saver = StartShownSaver(path.points[0].first, path.points[0].second);
    for (size_t i = 1; i < path.points.size(); ++i)
        ASSERT_TRUE(Sway().MovePointer(path.points[i].first, path.points[i].second));
    if (path.ends) {
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    } else {
        // Alt comes after the moves: the dialog it opens shows that the saver
        // still ran once they had all arrived.
        EXPECT_TRUE(Sway().SendKey("Alt_L"));
        EXPECT_TRUE(WaitUntil([&] { return !saver.IsRunning() || DialogShown(); })) << Output();
        EXPECT_TRUE(saver.IsRunning());
    }
}

// The second output starts at x 1920, right of the scene's. Each path goes on
// from the point where the pointer entered the scene, which Qt's Wayland platform
// may report as seen or as the first movement: the paths end alike either way.
INSTANTIATE_TEST_SUITE_P(
    Paths, WaylandPointerTest,
    ::testing::Values(
        PointerPath{"along one row, onto the other output",
                    {{400, 300}, {500, 300}, {700, 300}, {2020, 300}, {2100, 300}},
                    false},
        PointerPath{"along one column", {{500, 200}, {500, 300}, {500, 600}, {500, 900}}, false},
        PointerPath{"off the row and the column", {{500, 250}, {500, 300}, {520, 340}}, true},
        PointerPath{"on the other output, off the row and the column of the first movement",
                    {{500, 250}, {500, 300}, {2020, 300}, {2100, 400}},
                    true}));

TEST_F(WaylandSaverTest, OfTwoStartsAtOnceExactlyOneRuns) {
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
        SCOPED_TRACE("try " + std::to_string(i + 1));
        ChildProcess& first = StartSaver();
        ChildProcess& second = StartSaver();
        // The loser ends at once; the winner runs until a key.
        const bool oneEnded = WaitUntil([&] { return !first.IsRunning() || !second.IsRunning(); });
        ASSERT_TRUE(oneEnded) << "both run";
        ChildProcess& winner = first.IsRunning() ? first : second;
        ChildProcess& loser = first.IsRunning() ? second : first;
        EXPECT_EQ(loser.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        ASSERT_TRUE(winner.IsRunning()) << Output();
        // A key reaches the saver once its window is shown.
        EXPECT_TRUE(WaitUntil([&] { return Sway().Capture(SceneOutput().name).Pixel(0, 0) == 0; }));
        EXPECT_TRUE(Sway().SendKey("q"));
        EXPECT_EQ(winner.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }
    EXPECT_EQ(Output(), "");
}

}  // namespace
