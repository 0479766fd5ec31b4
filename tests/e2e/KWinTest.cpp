// The saver in KDE Plasma: KWin with two outputs side by side and plasmashell on
// it (a colour wallpaper on each output, a panel at the bottom of the first), as
// a user's desktop has them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "DesktopChecks.h"
#include "KWinSession.h"
#include "SaverE2eTest.h"
#include "ZenuvaLauncher.h"

namespace {

constexpr const char* kDialogTitle = "設定です";

const KWinWindow* FindWindow(const std::vector<KWinWindow>& windows, const std::string& caption) {
    for (const KWinWindow& window : windows)
        if (window.caption == caption) return &window;
    return nullptr;
}

// The captions of the windows, the one with the keyboard marked, for a failure message.
std::string Describe(const std::vector<KWinWindow>& windows) {
    std::string text;
    for (const KWinWindow& window : windows)
        text += "\n  \"" + window.caption + "\" at (" + std::to_string(window.frame.left) + "," +
                std::to_string(window.frame.top) + ")" + (window.active ? ", active" : "");
    return text;
}

bool AllBlack(const Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](uint32_t pixel) { return pixel == 0x000000; });
}

// The saver in a fresh Plasma session of its own.
class KWinSaverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kwin_ = std::make_unique<KWinSession>();
        outputFile_ = kwin_->Home().Path().parent_path() / "zenuva.log";
        // A scene that holds still, so that a capture that takes its time still
        // sees the first picture.
        const std::filesystem::path settings = kwin_->Home().Path() / "config" / "zenuva";
        std::filesystem::create_directories(settings);
        std::ofstream(settings / "ZENUVA.DEF", std::ios::binary)
            << SettingsText(StillSceneSettings());
        UserHome::HandToUser(settings);
    }

    KWinSession& KWin() { return *kwin_; }
    // Qt's primary screen is the first output KWin announces.
    const KWinOutput& SceneOutput() { return KWin().Outputs()[0]; }
    const KWinOutput& OtherOutput() { return KWin().Outputs()[1]; }
    ScreenSize SceneSize() {
        const Box& area = SceneOutput().area;
        return {area.right - area.left, area.bottom - area.top};
    }
    // A point of the layout on the other output, in the row `y`.
    std::pair<int, int> OnOtherOutput(int y) {
        return {(OtherOutput().area.left + OtherOutput().area.right) / 2, y};
    }

    // Starts `zenuva /s` in the session; its stdout and stderr go to Output().
    ChildProcess& StartSaver() { return KWin().Start({ZenuvaBinary(), "/s"}, {}, outputFile_); }
    // Starts it with the pointer resting at (x, y) and waits for its first picture
    // and the black cover.
    ChildProcess& StartSaverOverPointer(int x, int y) {
        EXPECT_TRUE(KWin().MovePointer(x, y));
        ChildProcess& saver = StartSaver();
        Image shot;
        const std::string failure = FirstPictureFailure(
            [&] { return KWin().Capture(SceneOutput().name); }, SceneSize(), shot);
        EXPECT_TRUE(failure.empty()) << failure << "\nwindows:" << Describe(KWin().Windows());
        EXPECT_TRUE(WaitUntil([&] { return AllBlack(KWin().Capture(OtherOutput().name)); }))
            << "the other output is not black";
        return saver;
    }
    // Starts it with the pointer on the other output, waits until it is shown,
    // then brings the pointer into the scene at (x, y), on the row where it
    // waited: where the pointer enters is seen, and no point of that row is a
    // movement that ends the saver.
    ChildProcess& StartShownSaver(int x = 400, int y = 360) {
        const auto [waitX, waitY] = OnOtherOutput(y);
        ChildProcess& saver = StartSaverOverPointer(waitX, waitY);
        EXPECT_TRUE(KWin().MovePointer(x, y));
        EXPECT_TRUE(saver.IsRunning()) << Output();
        return saver;
    }
    std::string Output() const {
        std::ifstream in(outputFile_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<KWinSession> kwin_;
    std::string outputFile_;
};

// The scene comes up on the primary output over the panel, the other output is
// covered in black, and a key ends the saver with 0 and nothing on stderr.
TEST_F(KWinSaverTest, ShowsTheFirstPictureOverThePanelBlacksOutTheOtherOutputAndAKeyEndsIt) {
    ASSERT_GT(KWin().Panel().bottom, KWin().Panel().top) << "no panel to cover";
    ChildProcess& saver = StartSaver();
    Image shot;
    const std::string failure =
        FirstPictureFailure([&] { return KWin().Capture(SceneOutput().name); }, SceneSize(), shot);
    EXPECT_TRUE(failure.empty()) << failure;
    const Box& panel = KWin().Panel();
    EXPECT_TRUE(AllBlack(
        shot.Crop(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top)))
        << "the panel shows over the scene";
    Image other;
    EXPECT_TRUE(WaitUntil([&] { return AllBlack(other = KWin().Capture(OtherOutput().name)); }))
        << "the other output is not black: "
        << DescribeDifferences(other, Image(other.width, other.height));

    ASSERT_TRUE(saver.IsRunning()) << Output();
    EXPECT_TRUE(KWin().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "windows:" << Describe(KWin().Windows());
    EXPECT_EQ(Output(), "");
}

// Where the pointer stands when the saver starts, the compositor draws nothing
// over the scene once it has run a while: the saver's pointer image is
// transparent, and the saver still runs past the 5 s in which a saver that never
// got the keyboard gives up. Several starts, as the pointer's image is set in a
// race with the window's mapping.
TEST_F(KWinSaverTest, ThePointerStaysHiddenOverTheScene) {
    constexpr int kStarts = 10;
    // The look comes once a saver that never got the keyboard would have ended.
    constexpr auto kLookAfterFirstPicture = 6s;
    for (int i = 0; i < kStarts; ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        const int x = 300 + 80 * i, y = 250 + 30 * i;
        ASSERT_TRUE(KWin().MovePointer(x, y));
        ChildProcess& saver = StartSaver();
        Image shot;
        const std::string failure = FirstPictureFailure(
            [&] { return KWin().Capture(SceneOutput().name); }, SceneSize(), shot);
        ASSERT_TRUE(failure.empty()) << failure;
        std::this_thread::sleep_for(kLookAfterFirstPicture);
        ASSERT_TRUE(saver.IsRunning()) << Output();
        // The scene holds still: only a pointer drawn in tells the two apart.
        const Image withPointer = KWin().Capture(SceneOutput().name, true);
        EXPECT_EQ(DescribeDifferences(withPointer, KWin().Capture(SceneOutput().name)), "")
            << "the pointer shows at (" << x << "," << y << ")";
        EXPECT_TRUE(KWin().SendKey("q"));
        ASSERT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }
    EXPECT_EQ(Output(), "");
}

// A click on the other output's cover (which KWin then activates) does nothing,
// and a key ends the saver there as over the scene.
TEST_F(KWinSaverTest, AKeyAfterAClickOnTheCoverEndsTheSaver) {
    ChildProcess& saver = StartShownSaver(400, 360);
    const auto [x, y] = OnOtherOutput(360);
    ASSERT_TRUE(KWin().MovePointer(x, y));
    ASSERT_TRUE(KWin().Click());
    const std::vector<KWinWindow> windows = KWin().Windows();
    EXPECT_TRUE(saver.IsRunning()) << "a click ended it";
    EXPECT_TRUE(KWin().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "windows after the click:" << Describe(windows);
    EXPECT_EQ(Output(), "");
}

// One exit rule over both outputs: moves along a line and a click leave the
// saver running, and a move off the line's row and column ends it, on either
// output and from one to the other.
TEST_F(KWinSaverTest, MovementsEndTheSaverByTheOneRuleOnEitherOutput) {
    ASSERT_EQ(OtherOutput().area.left, SceneSize().width);
    for (const PointerWay& way : kPointerWays) {
        SCOPED_TRACE(way.what);
        ChildProcess& saver = StartSaverOverPointer(way.resting.first, way.resting.second);
        ExpectTheWayEndsTheSaverOnlyAway(KWin(), saver, way, [&] { return Output(); });
        std::filesystem::remove(outputFile_);
    }
}

// The idle launcher finds KWin's idle notifier and starts the saver after each
// idle period; a key ends it each time.
TEST_F(KWinSaverTest, TheIdleLauncherStartsTheSaverAfterEachIdlePeriod) {
    const Image raised = LoadSprite("raised");
    ExpectTheIdleLauncherRunsTheSaverEachIdlePeriod(
        KWin(), ZENUVA_IDLE_BINARY, outputFile_, "Wayland ext-idle-notify-v1", [&] {
            return KWin()
                       .Capture(SceneOutput().name)
                       .Crop(SceneSize().width / 5, SceneSize().height / 5, raised.width,
                             raised.height) == raised;
        });
}

// How many pixels of `after` match the same pixel in none of `before`.
int NewPixels(const std::vector<Image>& before, const Image& after) {
    int count = 0;
    for (size_t i = 0; i < after.pixels.size(); ++i)
        count += std::none_of(before.begin(), before.end(),
                              [&](const Image& shot) { return shot.pixels[i] == after.pixels[i]; });
    return count;
}

// Alt opens the dialog with the keyboard: keys typed go into its focused edit
// box; Alt closes it, the scene shows again and a key ends the saver.
TEST_F(KWinSaverTest, AltOpensTheDialogWhoseEditBoxTakesKeysAndAltClosesIt) {
    ChildProcess& saver = StartShownSaver();
    ASSERT_TRUE(KWin().SendKey("Alt_L"));
    // KWin places the dialog, then frames it: its place counts once two looks a
    // moment apart agree.
    std::optional<KWinWindow> dialog;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::optional<KWinWindow> before = dialog;
            const std::vector<KWinWindow> windows = KWin().Windows();
            const KWinWindow* found = FindWindow(windows, kDialogTitle);
            dialog = found ? std::optional(*found) : std::nullopt;
            return (dialog && before && dialog->frame == before->frame) || !saver.IsRunning();
        },
        kDefaultWait, 300ms))
        << "no dialog; windows:" << Describe(KWin().Windows());
    ASSERT_TRUE(saver.IsRunning()) << Output();
    EXPECT_TRUE(dialog->active) << "the dialog has not the keyboard; windows:"
                                << Describe(KWin().Windows());

    // The dialog on the scene's output; the edit box's caret blinks,
    // so it is taken in both its states before a key.
    const Box& scene = SceneOutput().area;
    const Box& frame = dialog->frame;
    const auto dialogShot = [&] {
        return KWin()
            .Capture(SceneOutput().name)
            .Crop(frame.left - scene.left, frame.top - scene.top, frame.right - frame.left,
                  frame.bottom - frame.top);
    };
    // Looks over more than a whole blink of the caret.
    constexpr int kCaretLooks = 8;
    constexpr auto kBetweenCaretLooks = 200ms;
    std::vector<Image> before;
    for (int i = 0; i < kCaretLooks; ++i) {
        before.push_back(dialogShot());
        std::this_thread::sleep_for(kBetweenCaretLooks);
    }
    // Three wide digits take far more pixels than the caret that moves with them.
    constexpr int kTypedPixels = 60;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(KWin().SendKey("8"));
    Image typed;
    EXPECT_TRUE(WaitUntil([&] { return NewPixels(before, typed = dialogShot()) > kTypedPixels; }))
        << "the keys did not reach an edit box: " << NewPixels(before, typed)
        << " pixels of the dialog changed";
    EXPECT_TRUE(saver.IsRunning()) << "a key in the dialog ended the saver";

    ASSERT_TRUE(KWin().SendKey("Alt_L"));
    EXPECT_TRUE(WaitUntil([&] { return !FindWindow(KWin().Windows(), kDialogTitle); }))
        << "the dialog stays";
    const Image first = FirstPictureOn(SceneSize());
    Image shot;
    EXPECT_TRUE(WaitUntil([&] { return (shot = KWin().Capture(SceneOutput().name)) == first; }))
        << "the scene is not back: " << DescribeDifferences(shot, first);
    EXPECT_TRUE(KWin().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "windows:" << Describe(KWin().Windows());
    EXPECT_EQ(Output(), "");
}

TEST_F(KWinSaverTest, ASecondStartWhileOneRunsEndsAtOnce) {
    ChildProcess& saver = StartShownSaver();
    EXPECT_EQ(StartSaver().WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_TRUE(saver.IsRunning());
    EXPECT_TRUE(KWin().SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

TEST_F(KWinSaverTest, TheCompositorGoingAwayEndsTheSaverWithZeroAndOneLine) {
    ChildProcess& saver = StartShownSaver();
    KWin().Compositor().Stop(SIGKILL, std::chrono::seconds(5));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "zenuva: Lost the connection to the Wayland display\n");
}

}  // namespace
