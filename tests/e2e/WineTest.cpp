// The Windows build, zenuva.scr, under Wine on the private Xvfb: the run modes
// that Windows' screen-saver settings use, the saver's first picture read off the
// X screen, the end by a key, the dialog's Japanese captions drawn in a real font,
// the save writing the settings file with CR LF and the next start reading it (in a
// prefix without a drive A:, as on today's PCs), a save that fails saying why, and
// a second start stepping aside, and the scene on a desktop at 200 %. All cases
// share one Wine prefix and one X server.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "SaverE2eTest.h"

namespace {

namespace fs = std::filesystem;

// Wine names a program's X windows after its executable.
constexpr const char* kProgramClass = "zenuva.scr";
// A start under Wine may take some seconds more than a native one.
constexpr auto kWineStartWait = 60s;

// The dialog's layout in its design units at 120 pixels per inch, scaled on the
// screen to Wine's 96: its client area and the save button "記録" in it.
constexpr int kDesignDpi = 120;
constexpr int kWineDpi = 96;
constexpr int kDialogClientWidth = 234;
constexpr int kDialogClientHeight = 391;
struct DesignRect {
    int left, top, width, height;
};
constexpr DesignRect kSaveButton{152, 352, 49, 25};
constexpr DesignRect kSwimmerArrows{136, 24, 36, 20};

int Scaled(int designLength) { return (designLength * kWineDpi + kDesignDpi / 2) / kDesignDpi; }

// The text of the dialog's controls: clWindowText, black.
bool IsInk(uint32_t rgb) {
    constexpr uint32_t kInkLimit = 0x60;
    return ((rgb >> 16) & 0xFF) < kInkLimit && ((rgb >> 8) & 0xFF) < kInkLimit &&
           (rgb & 0xFF) < kInkLimit;
}

class WineTest : public SaverE2eTest {
  protected:
    // A screen the dialog fits on whole at its fixed place, (548, 132).
    static void SetUpTestSuite() {
        StartServer({1024, 768});
        try {
            wine_ = std::make_unique<WineProgram>(ZenuvaScr());
        } catch (const std::exception& e) {
            wineError_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        wine_.reset();
        SaverE2eTest::TearDownTestSuite();
    }

    void SetUp() override {
        ASSERT_TRUE(wine_) << "no Wine prefix for the test: " << wineError_;
        SaverE2eTest::SetUp();
    }

    // Wine's own helper processes (the desktop's explorer.exe and others) keep
    // hidden windows on the display for the prefix's lifetime; only the program's
    // windows and anything shown count.
    std::vector<WindowInfo> LeftoverWindows() const override {
        std::vector<WindowInfo> left;
        for (const WindowInfo& w : ListWindows(X()))
            if (w.viewable || w.instanceName == kProgramClass) left.push_back(w);
        return left;
    }

    // Starts the saver under Wine and waits for its full screen window and the
    // hidden pointer. Wine names the windows after the executable, not their window
    // class, and starts more slowly than the native program.
    ChildProcess& StartFullScreen(const std::string& mode = "/s") {
        ChildProcess& saver = Launcher().Start({mode});
        // The prefix's first program also starts Wine's desktop process.
        saverWindow_ = WaitForWindow(
            X(), [&](const WindowInfo& w) { return IsFullScreen(w, X()); }, kWineStartWait);
        if (!saverWindow_) {
            ADD_FAILURE() << "no full-screen window; windows:\n" << Describe(ListWindows(X()));
            return saver;
        }
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
        return saver;
    }

    // The same, and then the first picture of the default scene.
    ChildProcess& StartScreenSaver(const std::string& mode = "/s") {
        ChildProcess& saver = StartFullScreen(mode);
        if (saverWindow_) ExpectFirstPictureShown();
        return saver;
    }

    // Alt in the saver: the dialog, a shown window of the program that is not the
    // full-screen one.
    void OpenScreenSaverDialog() {
        TapKey(X(), XK_Alt_L);
        dialog_ = WaitForWindow(X(), [&](const WindowInfo& w) {
            return w.viewable && w.instanceName == kProgramClass && w.id != saverWindow_->id &&
                   !IsFullScreen(w, X()) && w.width > Scaled(kDialogClientWidth) / 2;
        });
        ASSERT_TRUE(dialog_) << "no dialog after Alt; windows:\n" << Describe(ListWindows(X()));
        EXPECT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); })) << "the pointer stays hidden";
    }

    // A point of a control of the dialog's client area, in screen coordinates. The
    // client area sits centred at the bottom of the window, whatever frame the
    // window has around it.
    std::pair<int, int> DialogPoint(const DesignRect& r, double fx, double fy) const {
        const int border = (dialog_->width - Scaled(kDialogClientWidth)) / 2;
        const int clientLeft = dialog_->x + border;
        const int clientTop = dialog_->y + dialog_->height - border - Scaled(kDialogClientHeight);
        return {clientLeft + Scaled(r.left) + static_cast<int>(Scaled(r.width) * fx),
                clientTop + Scaled(r.top) + static_cast<int>(Scaled(r.height) * fy)};
    }

    void ClickDialog(const DesignRect& r, double fx, double fy, int times = 1) {
        const auto [x, y] = DialogPoint(r, fx, fy);
        MovePointer(X(), x, y);
        for (int i = 0; i < times; ++i)
            ClickButton(X(), 1);
    }

    // Alt back to the saver, then a key ends it.
    void CloseDialogAndEnd(ChildProcess& saver) {
        TapKey(X(), XK_Alt_L);
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
        TapKey(X(), XK_Return);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }

    std::string SettingsFileText() const {
        std::ifstream in(Launcher().SettingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static inline std::string wineError_;
};

struct RunModeCase {
    const char* name;
    std::vector<std::string> arguments;
};
void PrintTo(const RunModeCase& c, std::ostream* out) { *out << c.name; }

// What Windows passes for the settings ("/c", "/c:HWND") and the preview
// ("/p HWND"), and a start without arguments: nothing shows, status 0.
const RunModeCase kEndsAtOnce[] = {
    {"NoArgument", {}},          {"Settings", {"/c"}},        {"SettingsWithOwner", {"/c:1234"}},
    {"Preview", {"/p", "1234"}}, {"UpperCaseSlashS", {"/S"}},
};

class WineRunModeTest : public WineTest, public ::testing::WithParamInterface<RunModeCase> {};

TEST_P(WineRunModeTest, EndsAtOnceShowingNothing) {
    MapWatcher watcher(DisplayName());
    EXPECT_EQ(Launcher().Run(GetParam().arguments, kWineStartWait), ExitStatus::Code(0));
    const std::vector<Window> mapped = watcher.Mapped();
    EXPECT_TRUE(mapped.empty()) << mapped.size() << " window(s) mapped; the display now:\n"
                                << Describe(ListWindows(X()));
}
INSTANTIATE_TEST_SUITE_P(Wine, WineRunModeTest, ::testing::ValuesIn(kEndsAtOnce),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WineTest, SaverCoversTheScreenUntilAKey) {
    for (const char* mode : {"/s", "-s"}) {
        SCOPED_TRACE(mode);
        ChildProcess& saver = StartScreenSaver(mode);
        ASSERT_TRUE(saverWindow_);
        TapKey(X(), XK_Escape);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }
}

// The dialog's captions are drawn, "記録" among them, and the button saves the
// settings file with CR LF in the user's application data.
TEST_F(WineTest, DialogShowsItsCaptionsAndSaves) {
    ChildProcess& saver = StartScreenSaver();
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenScreenSaverDialog());

    // Two glyphs of 15 design pixels each: ink over at least one glyph's width and
    // a few dozen pixels of it; a missing font draws nothing or a lone box. The
    // dialog paints its controls a moment after its window shows.
    const auto [left, top] = DialogPoint(kSaveButton, 0, 0);
    constexpr int kMinInkPixels = 40;
    int ink = 0, inkLeft = 0, inkRight = -1;
    const bool captionDrawn = WaitUntil([&, left = left, top = top] {
        const Image button =
            TakeScreenshot(X(), left, top, Scaled(kSaveButton.width), Scaled(kSaveButton.height));
        ink = 0, inkLeft = button.width, inkRight = -1;
        for (int y = 2; y < button.height - 2; ++y)
            for (int x = 2; x < button.width - 2; ++x)
                if (IsInk(button.Pixel(x, y))) {
                    ++ink;
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        return ink >= kMinInkPixels && inkRight - inkLeft >= Scaled(15);
    });
    EXPECT_TRUE(captionDrawn) << ink << " pixels of ink over " << inkRight - inkLeft + 1
                              << " columns; screen saved as "
                              << SaveArtifact(TakeScreenshot(X()), "dialog");

    const auto [saveX, saveY] = DialogPoint(kSaveButton, 0.5, 0.5);
    MovePointer(X(), saveX, saveY);
    ClickButton(X(), 1);
    const std::string expected =
        "200\r\n10\r\n100\r\n170\r\n1\r\n1\r\n1\r\n0\r\n10\r\n10\r\n10\r\n";
    EXPECT_TRUE(WaitUntil([&] { return SettingsFileText() == expected; }))
        << "the settings file holds \"" << SettingsFileText() << "\"";

    TapKey(X(), XK_Alt_L);
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
    TapKey(X(), XK_Return);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// The file's bytes for these values: one a line, CR LF.
std::string SettingsBytes(const SaverSettings& s) {
    std::string text;
    for (const int32_t value :
         {s.FireflyCount, s.GlowPeriod, s.SpawnPeriod, s.SeaPeriod, s.GlowOn, s.SpawnOn,
          s.SeaCycleOn, s.LastSwimmer, s.MovePeriod[0], s.MovePeriod[1], s.MovePeriod[2]})
        text += std::to_string(value) + "\r\n";
    return text;
}

// On a PC without a drive A:, 記録 saves, and the next start reads what was saved:
// three swimmers chosen in the dialog show at the next start, each at its starting
// place (the scene holds still, so they stay there).
TEST_F(WineTest, SavedSettingsComeBackAtTheNextStart) {
    ASSERT_FALSE(fs::exists(fs::symlink_status(wine_->Prefix() / "dosdevices" / "a:")))
        << "the test prefix has a drive A:";
    Launcher().WriteSettings(StillSceneSettings());
    ChildProcess& first = StartScreenSaver();
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenScreenSaverDialog());
    // One step behind: the first click stores the count shown (1), the third 3.
    ClickDialog(kSwimmerArrows, 0.75, 0.5, 3);
    ClickDialog(kSaveButton, 0.5, 0.5);
    SaverSettings saved = StillSceneSettings();
    saved.LastSwimmer = 2;
    EXPECT_TRUE(WaitUntil([&] { return SettingsFileText() == SettingsBytes(saved); }))
        << "the settings file holds \"" << SettingsFileText() << "\"";
    CloseDialogAndEnd(first);

    ChildProcess& second = StartFullScreen();
    ASSERT_TRUE(saverWindow_);
    // The second and third swimmers start on their own pictures of the three.
    Image threeSwimmers = FirstPicture();
    threeSwimmers.DrawSprite(LoadSprite("spread"), Screen().width / 2, Screen().height / 2);
    threeSwimmers.DrawSprite(LoadSprite("lowered"), Screen().width * 5 / 7,
                             Screen().height * 5 / 7);
    ExpectScreen(threeSwimmers, "three-swimmers");
    TapKey(X(), XK_Escape);
    EXPECT_EQ(second.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// A read-only settings file stays as it is; the save says so in one line on stderr,
// naming the file.
TEST_F(WineTest, SaveToAReadOnlyFileSaysWhy) {
    Launcher().WriteSettings(SaverSettings{});
    const std::string before = SettingsFileText();
    fs::permissions(Launcher().SettingsPath(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ChildProcess& saver = StartScreenSaver();
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenScreenSaverDialog());
    ClickDialog(kSaveButton, 0.5, 0.5);
    // The line, from its start to its end (text mode writes CR LF on Windows).
    const std::string_view head = "zenuva: cannot save the settings to C:\\";
    const std::string_view tail = "\\Zenuva\\ZENUVA.DEF: the file is read-only\r\n";
    EXPECT_TRUE(WaitUntil([&] {
        const std::string output = Launcher().Output();
        const size_t at = output.find(tail);
        if (at == std::string::npos) return false;
        const size_t start = output.rfind('\n', at) + 1;  // npos + 1 is 0
        return output.compare(start, head.size(), head) == 0;
    })) << "output: "
        << Launcher().Output();
    CloseDialogAndEnd(saver);
    EXPECT_EQ(SettingsFileText(), before);
}

TEST_F(WineTest, SecondStartEndsAtOnceWhileOneRuns) {
    ChildProcess& first = StartScreenSaver();
    ASSERT_TRUE(saverWindow_);
    MapWatcher watcher(DisplayName());
    EXPECT_EQ(Launcher().Run({"/s"}, kWineStartWait), ExitStatus::Code(0));
    EXPECT_TRUE(watcher.Mapped().empty()) << "the second copy showed a window";
    EXPECT_TRUE(first.IsRunning());
    TapKey(X(), XK_Escape);
    EXPECT_EQ(first.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// A desktop at 200 %: LogPixels 192 in the prefix's registry for this case alone.
class WineScaleTest : public WineTest {
  protected:
    static constexpr int kDotsPerInch = 192;
    static constexpr int kScale = 2;  // 192 / 96

    void SetUp() override {
        WineTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_THROW(wine_->SetDotsPerInch(kDotsPerInch));
        changedRegistry_ = true;
    }
    void TearDown() override {
        WineTest::TearDown();
        // The other cases run at the prefix's own 96 dpi.
        if (changedRegistry_) {
            EXPECT_NO_THROW(wine_->SetDotsPerInch(std::nullopt));
        }
    }

    bool changedRegistry_ = false;
};

// The scene is the screen divided by the scale, each of its pixels a square of
// device pixels, nothing smoothed: the swimmer's picture enlarged at a fifth of
// the scene's width and height, the pixels beyond the scene black.
TEST_F(WineScaleTest, TheSceneIsDrawnAtTheDesktopsScale) {
    Launcher().WriteSettings(StillSceneSettings());
    ChildProcess& saver = StartFullScreen();
    ASSERT_TRUE(saverWindow_);
    ExpectFirstPictureShown(kScale);
    TapKey(X(), XK_Escape);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

}  // namespace
