// The settings dialog of the real program: Alt opens it over the saver with the
// pointer shown, clicks on its arrows change the running scene, "記録" saves the
// settings file, and Alt hands the keyboard and the hidden pointer back to the
// saver, which shows its scene again where the dialog was and which a key then ends.
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "SaverE2eTest.h"

namespace {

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
    // The screen resolution the open dialog was scaled to, from its real width.
    int Dpi() const {
        return static_cast<int>(
            std::lround(dialog_->width * double(kDesignDpi) / kDialogDesignWidth));
    }
    // A layout length on the screen: scaled by its edges, rounded half away from zero.
    int Scaled(int designLength) const {
        return (designLength * Dpi() + kDesignDpi / 2) / kDesignDpi;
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
};

TEST_F(DialogTest, ArrowClicksRaiseTheSwimmerCountOfTheRunningScene) {
    // No swimmer moves, and a sea step on every tick draws each active swimmer
    // where it stands: a new swimmer shows at its starting place and stays there,
    // however long the test takes to look.
    SaverSettings settings = StillSceneSettings();
    settings.SeaPeriod = 1;
    ChildProcess& saver = StartSaver(settings);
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
        return FindSwimmer(shot, {placeX, placeY, placeX + 1, placeY + 1}).has_value();
    });
    EXPECT_TRUE(appeared) << "no third swimmer at (" << placeX << "," << placeY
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

// Closing the dialog uncovers the part of the scene it lay over: the screen shows
// the scene's own picture there again, not what the dialog left behind.
TEST_F(DialogTest, ClosingTheDialogShowsTheSceneWhereItWas) {
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    const Image still = FirstPicture();
    Image shot;
    ASSERT_TRUE(WaitUntil([&] { return (shot = TakeScreenshot(X())) == still; }))
        << "first picture: " << DescribeDifferences(shot, still);

    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    const auto dialogArea = [&](const Image& screen) {
        return screen.Crop(dialog_->x, dialog_->y, dialog_->width, dialog_->height);
    };
    EXPECT_TRUE(WaitUntil([&] { return dialogArea(TakeScreenshot(X())) != dialogArea(still); }))
        << "the dialog never showed over the scene";
    ASSERT_NO_FATAL_FAILURE(CloseDialog());

    EXPECT_TRUE(WaitUntil([&] { return (shot = TakeScreenshot(X())) == still; }))
        << "after the dialog closed: " << DescribeDifferences(shot, still) << "\nscreen saved as "
        << SaveArtifact(shot, "after-dialog");

    TapKey(X(), XK_Escape);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

}  // namespace
