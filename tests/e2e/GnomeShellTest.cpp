// The saver in GNOME on Wayland: a headless GNOME Shell with two monitors, come up
// as after a login, with its Activities overview open. Keys, the pointer and the
// overview are the shell's own (see GnomeShellSession), the pixels its screenshots.
//
// What GNOME 43 does not let a client have, and so what no test here asks for:
// Super kept from the shell (a keyboard shortcuts inhibitor brings up the shell's
// modal "Allow inhibiting shortcuts" dialog, which takes the keyboard, unless the
// user granted it before), so Super is the user's return and ends the saver; the
// keyboard while the overview is open (no activation token, the client's own or
// one the shell made, closes it), so a saver started then gives up; and a say in
// where the dialog goes (the shell puts it at the top left of the work area).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "DesktopChecks.h"
#include "GnomeShellSession.h"
#include "SaverE2eTest.h"
#include "Sprites.h"
#include "ZenuvaLauncher.h"

namespace {

// The saver window's title, and the dialog's.
constexpr const char* kSaverTitle = "ゼヌーバスクリーンセーバ";
constexpr const char* kDialogTitle = "設定です";
// How long a saver that got no keyboard may run unseen before it gives up.
constexpr auto kUnseenAtMost = std::chrono::seconds(10);

bool AllBlack(const Image& image) { return image.Count(0x000000) == image.width * image.height; }

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// The harness itself: each monitor shows its own background once the overview
// is closed, the pointer is drawn where it is moved when asked for, and Super
// opens the overview again.
TEST(GnomeShellSessionTest, ShowsEachBackgroundThePointerAndTheOverview) {
    GnomeShellSession gnome;
    ASSERT_EQ(gnome.Outputs().size(), 2u);
    EXPECT_TRUE(gnome.OverviewShown()) << "the overview is not open after the start";
    ASSERT_TRUE(gnome.CloseOverview());
    const GnomeShellOutput& right = gnome.Outputs()[1];
    EXPECT_EQ(right.area.left, gnome.Outputs()[0].area.right);
    EXPECT_NE(right.background, gnome.Outputs()[0].background);
    ASSERT_TRUE(gnome.MovePointer(right.area.left + 100, 100));

    // The top bar covers the top of the primary monitor.
    const Image left = gnome.Capture(0);
    EXPECT_EQ(left.width, 1280);
    EXPECT_EQ(left.height, 720);
    EXPECT_EQ(left.Pixel(left.width / 2, left.height / 2), gnome.Outputs()[0].background);
    const Image plain = gnome.Capture(1);
    EXPECT_EQ(plain.Count(right.background), plain.width * plain.height);
    const Image pointed = gnome.Capture(1, true);
    EXPECT_EQ(pointed.width, 1024);
    EXPECT_NE(pointed.Pixel(102, 104), right.background) << "no pointer where it was moved";
    EXPECT_EQ((pointed.Crop(200, 0, pointed.width - 200, pointed.height)).Count(right.background),
              (pointed.width - 200) * pointed.height);

    EXPECT_TRUE(gnome.SendKey("Super_L"));
    EXPECT_TRUE(WaitUntil([&] { return gnome.OverviewShown(); }));
}

// The height of the title bar that Qt 6.4 draws on a window of its own on Wayland.
constexpr int kTitleBarHeight = 30;

class GnomeShellSaverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gnome_ = std::make_unique<GnomeShellSession>();
        outputFile_ = gnome_->Home().Path().parent_path() / "zenuva.log";
        // A scene that holds still, so that a capture that takes its time still
        // sees the first picture.
        const std::filesystem::path settings = gnome_->Home().Path() / "config" / "zenuva";
        std::filesystem::create_directories(settings);
        std::ofstream(settings / "ZENUVA.DEF", std::ios::binary)
            << SettingsText(StillSceneSettings());
        UserHome::HandToUser(settings);
    }

    GnomeShellSession& Gnome() { return *gnome_; }
    ScreenSize SceneSize() {
        const Box& area = Gnome().Outputs()[0].area;
        return {area.right - area.left, area.bottom - area.top};
    }
    const Box& OtherArea() { return Gnome().Outputs()[1].area; }

    // Starts `zenuva /s` in the session; its stdout and stderr go to Output().
    ChildProcess& StartSaver(const std::map<std::string, std::string>& extra = {}) {
        return Gnome().Start({ZenuvaBinary(), "/s"}, extra, outputFile_.string());
    }
    // On the desktop, the overview closed: starts the saver with the pointer
    // resting at (x, y) and waits until the primary output shows the first picture.
    ChildProcess& StartShownSaver(int x = 100, int y = 100) {
        EXPECT_TRUE(Gnome().CloseOverview());
        EXPECT_TRUE(Gnome().MovePointer(x, y));
        ChildProcess& saver = StartSaver();
        Image shot;
        const std::string failure =
            FirstPictureFailure([&] { return Gnome().Capture(0); }, SceneSize(), shot);
        EXPECT_TRUE(saver.IsRunning()) << Output();
        EXPECT_TRUE(failure.empty()) << failure;
        return saver;
    }
    // The saver has the keyboard: the shell's focus is on its scene or on a
    // cover (the shell gives each new window the focus, covers too: Wayland has
    // no way to ask otherwise), not on the dialog, the overview or nothing.
    bool SaverHasKeyboard() {
        for (const GnomeShellWindow& window : Gnome().Windows())
            if (window.focused) return window.appId == "zenuva" && window.title != kDialogTitle;
        return false;
    }
    // The swimmer's raised wings where the first picture has them, on the
    // primary output as a whole: the saver is shown, not a thumbnail of it.
    bool SceneShown() {
        const Image raised = LoadSprite("raised");
        return Gnome().Capture(0).Crop(SceneSize().width / 5, SceneSize().height / 5, raised.width,
                                       raised.height) == raised;
    }
    std::optional<GnomeShellWindow> FindWindow(const std::string& title) {
        for (const GnomeShellWindow& window : Gnome().Windows())
            if (window.title == title) return window;
        return std::nullopt;
    }
    std::string Output() const {
        std::ifstream in(outputFile_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Ends the saver with a key and checks that it ended quietly with 0.
    void ExpectKeyEnds(ChildProcess& saver, const std::string& key = "q") {
        EXPECT_TRUE(Gnome().SendKey(key));
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0)) << Output();
        EXPECT_EQ(Output(), "");
    }

    // Alt in the shown saver: the dialog comes with the keyboard. Waits until the
    // shell shows it settled (two looks a moment apart whose title bars agree:
    // below the bar, the edit box's caret blinks) and returns its frame on the
    // scene's output; nullopt, with a failure, when it does not come so.
    std::optional<Box> OpenDialog(ChildProcess& saver) {
        EXPECT_TRUE(WaitUntil([&] { return SaverHasKeyboard(); }));
        EXPECT_TRUE(Gnome().SendKey("Alt_L"));
        std::optional<GnomeShellWindow> dialog;
        const bool came = WaitUntil([&] {
            return !saver.IsRunning() || ((dialog = FindWindow(kDialogTitle)) && dialog->focused);
        });
        EXPECT_TRUE(came && saver.IsRunning())
            << "the dialog did not come with the keyboard; focus: \""
            << Gnome().FocusedWindowTitle() << "\"\n"
            << Output();
        if (!came || !saver.IsRunning()) return std::nullopt;
        const Box frame = dialog->area;
        EXPECT_LE(frame.right, SceneSize().width) << "the dialog is not on the scene's output";
        const auto titleBar = [](const Image& pixels) {
            return pixels.Crop(0, 0, pixels.width, kTitleBarHeight);
        };
        Image now, previous;
        const bool settled = WaitUntil(
            [&] {
                previous = now;
                now = DialogPixels(frame);
                return !AllBlack(now) && titleBar(now) == titleBar(previous);
            },
            kDefaultWait, std::chrono::milliseconds(300));
        EXPECT_TRUE(settled) << "the dialog never settled";
        if (!settled) return std::nullopt;
        return frame;
    }
    Image DialogPixels(const Box& frame) {
        return Gnome().Capture(0).Crop(frame.left, frame.top, frame.right - frame.left,
                                       frame.bottom - frame.top);
    }

    std::unique_ptr<GnomeShellSession> gnome_;
    std::filesystem::path outputFile_;
};

// On the desktop: the scene on the primary output, the other covered in black,
// and a key ends it with 0 and nothing on stderr.
TEST_F(GnomeShellSaverTest, ShowsTheFirstPictureOnThePrimaryOutputBlacksOutTheOtherAndAKeyEndsIt) {
    ChildProcess& saver = StartShownSaver();
    Image other;
    EXPECT_TRUE(WaitUntil([&] { return AllBlack(other = Gnome().Capture(1)); }))
        << "the other output is not black: " << other.width * other.height - other.Count(0x000000)
        << " pixels are not";
    EXPECT_TRUE(WaitUntil([&] { return SaverHasKeyboard(); }))
        << "focus: \"" << Gnome().FocusedWindowTitle() << "\"";
    ExpectKeyEnds(saver);
}

// Right after a login the overview is open and has the keyboard. A saver started
// then must not be left running unseen: either it is shown with the keyboard and
// a key ends it, or it gives up by itself with 0 and one line saying why.
TEST_F(GnomeShellSaverTest, StartedOverTheOverviewItIsShownOrEndsByItself) {
    ASSERT_TRUE(Gnome().OverviewShown());
    ChildProcess& saver = StartSaver();
    const bool settled = WaitUntil(
        [&] {
            return !saver.IsRunning() ||
                   (!Gnome().OverviewShown() && SaverHasKeyboard() && SceneShown());
        },
        kUnseenAtMost, std::chrono::milliseconds(200));
    ASSERT_TRUE(settled) << "the saver runs unseen: overview "
                         << (Gnome().OverviewShown() ? "open" : "closed") << ", focus \""
                         << Gnome().FocusedWindowTitle() << "\"";
    if (saver.IsRunning()) {
        ExpectKeyEnds(saver);
    } else {
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        EXPECT_EQ(Lines(Output()), 1) << Output();
        EXPECT_EQ(Output().rfind("zenuva: ", 0), 0u) << Output();
    }
}

// Super opens the overview over the saver and takes its keyboard: that is the
// user's return, and ends the saver with 0.
TEST_F(GnomeShellSaverTest, SuperEndsIt) {
    ChildProcess& saver = StartShownSaver();
    ASSERT_TRUE(WaitUntil([&] { return SaverHasKeyboard(); }));
    EXPECT_TRUE(Gnome().SendKey("Super_L"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0))
        << "overview " << (Gnome().OverviewShown() ? "open" : "closed");
    EXPECT_EQ(Output(), "");
}

// A click on the other output's black cover gives the cover the keyboard; a key
// there ends the saver as one on the scene does.
TEST_F(GnomeShellSaverTest, AKeyAfterAClickOnTheOtherOutputEndsIt) {
    // The pointer rests on the other output as the cover comes: where it enters
    // is seen, not a movement, and the click moves nothing.
    const int x = (OtherArea().left + OtherArea().right) / 2;
    const int y = (OtherArea().top + OtherArea().bottom) / 2;
    ChildProcess& saver = StartShownSaver(x, y);
    ASSERT_TRUE(WaitUntil([&] { return AllBlack(Gnome().Capture(1)); }));
    EXPECT_TRUE(Gnome().Click());
    // The shell hands the keyboard to the clicked cover.
    EXPECT_TRUE(WaitUntil([&] {
        return !saver.IsRunning() ||
               (SaverHasKeyboard() && Gnome().FocusedWindowTitle() != kSaverTitle);
    }));
    ASSERT_TRUE(saver.IsRunning()) << "a click ended it: " << Output();
    ExpectKeyEnds(saver);
}

// One exit rule over both outputs: moves along a line and a click leave the
// saver running, and a move off the line's row and column ends it, on either
// output and from one to the other.
TEST_F(GnomeShellSaverTest, MovementsEndTheSaverByTheOneRuleOnEitherOutput) {
    ASSERT_EQ(OtherArea().left, SceneSize().width);
    for (const PointerWay& way : kPointerWays) {
        SCOPED_TRACE(way.what);
        ChildProcess& saver = StartShownSaver(way.resting.first, way.resting.second);
        ASSERT_TRUE(WaitUntil([&] { return AllBlack(Gnome().Capture(1)); }))
            << "the other output is not black";
        ExpectTheWayEndsTheSaverOnlyAway(Gnome(), saver, way, [&] { return Output(); });
        std::filesystem::remove(outputFile_);
    }
}

// The idle launcher finds mutter's idle monitor on the session bus and starts the
// saver over the desktop after each idle period; a key ends it each time. The
// overview, open after the login, is closed first, as the user would leave it.
TEST_F(GnomeShellSaverTest, TheIdleLauncherStartsTheSaverAfterEachIdlePeriod) {
    ASSERT_TRUE(Gnome().CloseOverview());
    ExpectTheIdleLauncherRunsTheSaverEachIdlePeriod(
        Gnome(), ZENUVA_IDLE_BINARY, outputFile_, "GNOME org.gnome.Mutter.IdleMonitor",
        [&] { return SceneShown() && SaverHasKeyboard(); });
}

// Where the pointer rests when the saver comes, on the scene or on a cover.
struct RestingPointer {
    const char* what;
    size_t output;
    int x, y;  // on that output
};
void PrintTo(const RestingPointer& pointer, std::ostream* out) { *out << pointer.what; }

class GnomeShellPointerTest : public GnomeShellSaverTest,
                              public ::testing::WithParamInterface<RestingPointer> {};

// The pointer over the saver's windows is hidden without a movement, as they
// come, and stays hidden while it rests. The shell tells a window the pointer has
// entered it only when it looks again at what lies under a resting pointer
// (after a movement, or when a window's size or its subsurfaces change), not
// when a window is merely mapped: until then the window cannot hide it.
TEST_P(GnomeShellPointerTest, ThePointerIsHiddenWithoutAMovementAndStaysHidden) {
    // Whether the shell looks again is a race with the window's frames: every
    // start must win it.
    constexpr int kStarts = 10;
    // The pointer must still be hidden once the shell has long had every chance
    // to draw it again.
    constexpr auto kRestingTime = std::chrono::seconds(5);
    const RestingPointer& pointer = GetParam();
    const Box& area = Gnome().Outputs()[pointer.output].area;
    // Around the pointer the first picture is black on either output; the
    // compositor's arrow is 24 pixels and more.
    const auto pointerHidden = [&] {
        return AllBlack(
            Gnome().Capture(pointer.output, true).Crop(pointer.x - 8, pointer.y - 8, 48, 48));
    };
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ChildProcess& saver = StartShownSaver(area.left + pointer.x, area.top + pointer.y);
        // The cover's first frame may come a moment after the scene's.
        EXPECT_TRUE(WaitUntil(pointerHidden)) << "the pointer stays drawn over the saver\n"
                                              << Output();
        std::this_thread::sleep_for(kRestingTime);
        EXPECT_TRUE(pointerHidden()) << "the pointer came back while it rested";
        EXPECT_TRUE(saver.IsRunning()) << Output();
        ExpectKeyEnds(saver);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, GnomeShellPointerTest,
                         ::testing::Values(RestingPointer{"on the scene", 0, 640, 500},
                                           RestingPointer{"on the cover", 1, 512, 384}));

// The title as Qt's own title bar draws it (GNOME leaves the frame to the
// client): centred over the whole width, between the window icon on the left and
// the buttons on the right, and cut off where the buttons begin. Drawn in full,
// its ink ends about as far from the right edge as it starts from the left; cut,
// it stops short of that. Empty when it is drawn in full, else what was seen.
std::string TitleCut(const Image& frame) {
    // The title's text lies within these rows of the bar.
    constexpr int kTop = 6, kBottom = 25;
    std::vector<bool> ink(frame.width, false);
    for (int y = kTop; y < kBottom; ++y) {
        // The bar's colour is the row's commonest.
        std::map<uint32_t, int> counts;
        for (int x = 0; x < frame.width; ++x)
            ++counts[frame.Pixel(x, y)];
        uint32_t bar = 0;
        for (const auto& [colour, count] : counts)
            if (count > counts[bar]) bar = colour;
        for (int x = 0; x < frame.width; ++x)
            ink[x] = ink[x] || frame.Pixel(x, y) != bar;
    }
    // Runs of inked columns: the icon, the title, each button. The title's glyphs
    // stand closer than this; the buttons, further.
    constexpr int kGap = 4;
    // The title covers the middle, perhaps with a gap between two glyphs there.
    int centre = frame.width / 2;
    for (int step = 1; !ink[centre] && step <= kGap; ++step)
        centre = ink[frame.width / 2 - step] ? frame.width / 2 - step : frame.width / 2 + step;
    if (!ink[centre]) return "no title in the middle of the title bar";
    int first = centre, last = centre;
    for (int gap = 0; first > 0 && gap < kGap;)
        gap = ink[--first] ? 0 : gap + 1;
    first += kGap;
    for (int gap = 0; last < frame.width - 1 && gap < kGap;)
        gap = ink[++last] ? 0 : gap + 1;
    last -= kGap;
    const int fullLast = frame.width - 1 - first;
    constexpr int kBearings = 3;  // the glyphs' side bearings differ a little
    if (last >= fullLast - kBearings) return "";
    return "its ink runs from x " + std::to_string(first) + " to " + std::to_string(last) + " of " +
           std::to_string(frame.width) + "; centred in full it would end near " +
           std::to_string(fullLast);
}

// Alt opens the dialog with the keyboard: a key typed goes into its focused edit
// box and leaves the saver running. Alt closes it, and a key then ends the saver.
TEST_F(GnomeShellSaverTest, AltOpensTheDialogWithTheKeyboardAndAltClosesIt) {
    ChildProcess& saver = StartShownSaver();
    const std::optional<Box> frame = OpenDialog(saver);
    ASSERT_TRUE(frame);
    const auto dialogPixels = [&] { return DialogPixels(*frame); };
    const Image before = dialogPixels();

    // The pixels that change without a key, over more than one blink, are the
    // caret's; a key typed into the edit box changes others (its text, and the
    // caret's place).
    constexpr int kCaretLooks = 4;
    constexpr auto kBetweenCaretLooks = std::chrono::milliseconds(300);
    std::vector<bool> blinking(before.pixels.size(), false);
    for (int look = 0; look < kCaretLooks; ++look) {
        std::this_thread::sleep_for(kBetweenCaretLooks);
        const Image again = dialogPixels();
        for (size_t i = 0; i < blinking.size(); ++i)
            blinking[i] = blinking[i] || again.pixels[i] != before.pixels[i];
    }
    EXPECT_TRUE(Gnome().SendKey("5"));
    EXPECT_TRUE(WaitUntil([&] {
        const Image after = dialogPixels();
        for (size_t i = 0; i < blinking.size(); ++i)
            if (!blinking[i] && after.pixels[i] != before.pixels[i]) return true;
        return false;
    })) << "the key typed in the dialog changed nothing in it";
    EXPECT_TRUE(saver.IsRunning()) << "a key typed in the dialog ended the saver";

    ASSERT_TRUE(Gnome().SendKey("Alt_L"));
    EXPECT_TRUE(WaitUntil([&] { return !FindWindow(kDialogTitle) || !saver.IsRunning(); }))
        << "Alt in the dialog did not close it";
    EXPECT_TRUE(WaitUntil([&] { return SaverHasKeyboard() || !saver.IsRunning(); }));
    ASSERT_TRUE(saver.IsRunning()) << Output();
    ExpectKeyEnds(saver);
}

// The dialog's title is drawn whole in the title bar Qt draws for it. Qt 6.4's
// bar centres the title over the whole width, then cuts it where the three
// buttons it always draws begin: "設定です" loses its last character on the
// dialog's 193 pixels. Disabled until the dialog draws a bar of its own there.
TEST_F(GnomeShellSaverTest, TheDialogsTitleIsDrawnWhole) {
    ChildProcess& saver = StartShownSaver();
    const std::optional<Box> frame = OpenDialog(saver);
    ASSERT_TRUE(frame);
    EXPECT_EQ(TitleCut(DialogPixels(*frame)), "")
        << "the dialog's title \"" << kDialogTitle << "\" is cut";
    ASSERT_TRUE(Gnome().SendKey("Alt_L"));
    EXPECT_TRUE(WaitUntil([&] { return SaverHasKeyboard() || !saver.IsRunning(); }));
    ExpectKeyEnds(saver);
}

// One copy per display: a second start beside a running saver ends at once with 0.
TEST_F(GnomeShellSaverTest, ASecondStartEndsAtOnce) {
    ChildProcess& saver = StartShownSaver();
    EXPECT_EQ(StartSaver().WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_TRUE(saver.IsRunning());
    EXPECT_TRUE(SceneShown());
    ExpectKeyEnds(saver);
}

TEST_F(GnomeShellSaverTest, TheShellGoingAwayEndsTheSaverWithZeroAndOneLine) {
    ChildProcess& saver = StartShownSaver();
    Gnome().Compositor().Stop(SIGKILL, std::chrono::seconds(5));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "zenuva: Lost the connection to the Wayland display\n");
}

}  // namespace
