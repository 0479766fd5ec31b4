// The saver on an X11 desktop scaled through Xft.dpi, as GNOME and KDE set it at
// 150 and 200 %: the scene at the desktop's whole scale, each of its pixels a
// square of device pixels, also when the scale changes while it runs; the
// dialog sized by the resolution as before.
#include <string>

#include "SaverE2eTest.h"

namespace {

constexpr ScreenSize kScreen{1920, 1080};

struct DesktopResolution {
    int dotsPerInch;
    int scale;  // what the saver draws its scene at
};
void PrintTo(const DesktopResolution& r, std::ostream* out) { *out << r.dotsPerInch << " dpi"; }

class X11ScaleTest : public SaverE2eTest, public ::testing::WithParamInterface<DesktopResolution> {
  protected:
    static void SetUpTestSuite() { StartServer(kScreen); }

    void SetUp() override {
        SaverE2eTest::SetUp();
        if (HasFatalFailure()) return;
        X().SetDotsPerInch(GetParam().dotsPerInch);
    }
    void TearDown() override {
        X().ClearResources();
        SaverE2eTest::TearDown();
    }

    int Scale() const { return GetParam().scale; }
};

// The first picture fills the screen at the desktop's scale: the swimmer at a
// fifth of the screen's width and height, each pixel a square, nothing smoothed.
TEST_P(X11ScaleTest, TheFirstPictureIsTheSceneEnlargedByTheDesktopsScale) {
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    const ScreenSize scene{kScreen.width / Scale(), kScreen.height / Scale()};
    ExpectScreen(FirstPictureOn(scene).Enlarged(Scale()), "first");
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// The dialog stands where it always does and is sized by the resolution, its
// 120-dpi layout brought to the screen's.
TEST_P(X11ScaleTest, TheDialogIsSizedByTheResolutionAsBefore) {
    constexpr int kDesignDotsPerInch = 120;
    constexpr int kDialogWidth = 234, kDialogHeight = 391;
    constexpr int kDialogX = 548, kDialogY = 132;
    const auto scaled = [](int length) {
        return (length * GetParam().dotsPerInch + kDesignDotsPerInch / 2) / kDesignDotsPerInch;
    };
    ChildProcess& saver = StartSaver(StillSceneSettings());
    OpenDialog();
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(dialog_->x, kDialogX);
    EXPECT_EQ(dialog_->y, kDialogY);
    EXPECT_EQ(dialog_->width, scaled(kDialogWidth));
    EXPECT_EQ(dialog_->height, scaled(kDialogHeight));
    CloseDialog();
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// The exit rule counts the scene's pixels: a movement that stays in the
// recorded pixel's column (its row changing) keeps the saver running, one that
// leaves both ends it.
TEST_P(X11ScaleTest, TheExitRuleCountsScenePixels) {
    // How long a saver that must keep running is watched after a movement.
    constexpr auto kRunsOnWait = std::chrono::milliseconds(300);
    const int s = Scale();
    ChildProcess& saver = StartSaver(StillSceneSettings());
    const auto runsOn = [&] { return !WaitUntil([&] { return !saver.IsRunning(); }, kRunsOnWait); };
    // The first movement records the scene pixel (400, 200).
    MovePointer(X(), 400 * s, 200 * s);
    ASSERT_TRUE(runsOn());
    // The last device pixel of column 400, on another row.
    MovePointer(X(), 400 * s + s - 1, 300 * s);
    EXPECT_TRUE(runsOn()) << "a movement within the recorded column ended it";
    MovePointer(X(), 401 * s, 301 * s);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// The desktop set to 200 % while the saver runs.
class X11ScaleChangeTest : public SaverE2eTest {
  protected:
    static void SetUpTestSuite() { StartServer(kScreen); }
};

TEST_F(X11ScaleChangeTest, ANewResolutionLaysTheSceneOutAgainAtItsScale) {
    ExpectSceneFollowsDoubleScale(StartSaver(StillSceneSettings()));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, X11ScaleTest,
                         ::testing::Values(DesktopResolution{96, 1}, DesktopResolution{144, 2},
                                           DesktopResolution{192, 2}),
                         [](const ::testing::TestParamInfo<DesktopResolution>& info) {
                             return std::to_string(info.param.dotsPerInch) + "dpi";
                         });

}  // namespace
