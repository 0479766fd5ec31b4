// The settings dialog of the real program: Alt opens it over the saver with the
// pointer shown, clicks on its arrows change the running scene, "記録" saves the
// settings file, and Alt hands the keyboard and the hidden pointer back to the
// saver, which a key then ends. A second copy steps aside while it exists.
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "SaverE2eTest.h"

namespace {

constexpr const char* kDialogClass = "TForm2";

// The dialog's layout, in its design units at 120 pixels per inch: its client
// width and the bounds of the controls the tests click.
constexpr int kDesignDpi = 120;
constexpr int kDialogDesignWidth = 234;
struct DesignRect {
    int left, top, width, height;
};
constexpr DesignRect kFireflyArrows{136, 318, 36, 20};  // UpDown1
constexpr DesignRect kSwimmerArrows{136, 24, 36, 20};   // UpDown6
constexpr DesignRect kGlowGroup{16, 136, 116, 46};      // GroupBox3
constexpr DesignRect kGlowCheckBox{14, 20, 16, 16};     // CheckBox2, inside GroupBox3
constexpr DesignRect kSaveButton{152, 352, 49, 25};     // Button1
// An empty stretch of the dialog, right of the swimmer count's arrows.
constexpr DesignRect kEmptyPart{180, 10, 40, 30};

class DialogTest : public SaverE2eTest {
  protected:
    // The dialog stands at (548, 132) whatever the resolution: the screen must
    // reach past its right and bottom edges.
    static void SetUpTestSuite() { StartServer({1024, 768}); }

    // Starts the saver and waits until it shows, hides the pointer and has the
    // keyboard.
    ChildProcess& StartSaver() {
        ChildProcess& saver = Launcher().Start({"/s"});
        saverWindow_ = WaitForFullScreenWindowOf(saver);
        EXPECT_TRUE(saverWindow_);
        if (!saverWindow_) return saver;
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
        EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == saverWindow_->id; }))
            << "the saver window never got the keyboard";
        return saver;
    }

    // Alt in the saver: the dialog comes up above it, with the keyboard and the pointer.
    void OpenDialog() {
        TapKey(X(), XK_Alt_L);
        dialog_ = WaitForViewableWindowOfClass(X(), kDialogClass);
        ASSERT_TRUE(dialog_) << "no dialog after Alt; windows:\n" << Describe(ListWindows(X()));
        EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == dialog_->id; }))
            << "the dialog never got the keyboard";
        EXPECT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); })) << "the pointer stays hidden";
        // The screen resolution the dialog was scaled to, from its real width.
        dpi_ =
            static_cast<int>(std::lround(dialog_->width * double(kDesignDpi) / kDialogDesignWidth));
    }

    // Alt in the dialog: it goes, the pointer hides and the saver has the keyboard again.
    void CloseDialog() {
        TapKey(X(), XK_Alt_L);
        EXPECT_TRUE(WaitUntil([&] {
            const auto windows = FindWindowsOfClass(X(), kDialogClass);
            return !windows.empty() && !windows.front().viewable;
        })) << "the dialog stays after Alt";
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
        EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == saverWindow_->id; }))
            << "the saver window did not get the keyboard back";
    }

    // A layout length on the screen: scaled by its edges, rounded half away from zero.
    int Scaled(int designLength) const {
        return (designLength * dpi_ + kDesignDpi / 2) / kDesignDpi;
    }
    // A point of a control, as fractions of its size, in screen coordinates.
    std::pair<int, int> ScreenPoint(const DesignRect& r, double fx, double fy,
                                    const DesignRect* parent = nullptr) const {
        int left = Scaled(r.left), top = Scaled(r.top);
        const int right = Scaled(r.left + r.width), bottom = Scaled(r.top + r.height);
        const int x = left + static_cast<int>((right - left) * fx);
        const int y = top + static_cast<int>((bottom - top) * fy);
        const int px = parent ? Scaled(parent->left) : 0, py = parent ? Scaled(parent->top) : 0;
        return {dialog_->x + px + x, dialog_->y + py + y};
    }
    void ClickAt(std::pair<int, int> point, int times = 1) {
        MovePointer(X(), point.first, point.second);
        for (int i = 0; i < times; ++i)
            ClickButton(X(), 1);
    }
    void ClickRightArrow(const DesignRect& arrows, int times) {
        ClickAt(ScreenPoint(arrows, 0.75, 0.5), times);
    }

    std::string SettingsFileText() const {
        std::ifstream in(Launcher().SettingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::optional<WindowInfo> saverWindow_;
    std::optional<WindowInfo> dialog_;
    int dpi_ = kDesignDpi;
};

// Whether a swimmer picture stands on the screen within `reach` pixels of the
// place: its coloured pixels there, a few perhaps covered by a firefly drawn since.
bool SwimmerNear(const Image& screen, int placeX, int placeY, int reach) {
    static const Image pictures[] = {LoadSprite("raised"), LoadSprite("spread"),
                                     LoadSprite("lowered")};
    for (const Image& picture : pictures) {
        int coloured = 0;
        for (uint32_t p : picture.pixels)
            coloured += p != 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int left = placeX + dx, top = placeY + dy;
                if (left < 0 || top < 0 || left + picture.width > screen.width ||
                    top + picture.height > screen.height)
                    continue;
                int matching = 0;
                for (int y = 0; y < picture.height; ++y)
                    for (int x = 0; x < picture.width; ++x)
                        if (const uint32_t p = picture.Pixel(x, y); p != 0)
                            matching += screen.Pixel(left + x, top + y) == p;
                if (matching * 20 >= coloured * 19) return true;
            }
    }
    return false;
}

TEST_F(DialogTest, ArrowClicksRaiseTheSwimmerCountOfTheRunningScene) {
    ChildProcess& saver = StartSaver();
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenDialog());

    // Stacked above the saver, and showing its own face over the sea.
    const auto top = ListWindows(X());
    const auto stackPlace = [&](Window id) {
        for (size_t i = 0; i < top.size(); ++i)
            if (top[i].id == id) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(stackPlace(dialog_->id), stackPlace(saverWindow_->id)) << Describe(top);
    const auto [emptyX, emptyY] = ScreenPoint(kEmptyPart, 0.5, 0.5);
    uint32_t face = 0;
    EXPECT_TRUE(WaitUntil([&] {
        face = TakeScreenshot(X(), emptyX, emptyY, 1, 1).Pixel(0, 0);
        return (face & 0xFF) >= 0xC0;  // a light grey, far from the dark sea
    })) << std::hex
        << "the dialog's face is " << face;

    // One step behind: the first click stores the count shown (1), the third 3.
    ClickRightArrow(kSwimmerArrows, 3);
    ASSERT_NO_FATAL_FAILURE(CloseDialog());

    const int placeX = Screen().width * 5 / 7, placeY = Screen().height * 5 / 7;
    Image shot;
    const bool appeared = WaitUntil([&] {
        shot = TakeScreenshot(X());
        return SwimmerNear(shot, placeX, placeY, 40);
    });
    EXPECT_TRUE(appeared) << "no third swimmer near (" << placeX << "," << placeY
                          << "); screen saved as " << SaveArtifact(shot, "third-swimmer");

    TapKey(X(), XK_Escape);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// "記録" writes the scene's settings (not the edit boxes'), other keys leave the
// dialog alone, and after Alt a key ends the saver.
TEST_F(DialogTest, SaveButtonWritesTheSettingsFile) {
    ChildProcess& saver = StartSaver();
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenDialog());

    ClickRightArrow(kFireflyArrows, 2);                          // stores 200, then 205
    ClickAt(ScreenPoint(kGlowCheckBox, 0.5, 0.5, &kGlowGroup));  // firefly colour change off
    TapKey(X(), XK_a);
    TapKey(X(), XK_Escape);
    ClickAt(ScreenPoint(kSaveButton, 0.5, 0.5));

    const std::string expected =
        "205\r\n10\r\n100\r\n170\r\n-1\r\n1\r\n1\r\n0\r\n10\r\n10\r\n10\r\n";
    EXPECT_TRUE(WaitUntil([&] { return SettingsFileText() == expected; }))
        << "the settings file holds \"" << SettingsFileText() << "\"";
    EXPECT_TRUE(saver.IsRunning());
    EXPECT_TRUE(dialog_ && FindWindowsOfClass(X(), kDialogClass).front().viewable)
        << "the dialog closed on a key other than Alt";

    ASSERT_NO_FATAL_FAILURE(CloseDialog());
    TapKey(X(), XK_Return);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// The hidden dialog of a running saver keeps its window class, so a second start
// ends at once without showing anything.
TEST_F(DialogTest, SecondCopyEndsAtOnceWhileTheFirstRuns) {
    ChildProcess& first = StartSaver();
    ASSERT_TRUE(saverWindow_);
    const auto hidden = WaitForWindowOfClass(X(), kDialogClass);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->viewable);

    MapWatcher watcher(DisplayName());
    EXPECT_EQ(Launcher().Run({"/s"}), ExitStatus::Code(0));
    EXPECT_TRUE(watcher.Mapped().empty()) << "the second copy showed a window";

    // Also after the dialog has been shown and hidden again.
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    ASSERT_NO_FATAL_FAILURE(CloseDialog());
    EXPECT_EQ(Launcher().Run({"-s"}), ExitStatus::Code(0));

    EXPECT_TRUE(first.IsRunning());
    TapKey(X(), XK_Escape);
    EXPECT_EQ(first.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

}  // namespace
