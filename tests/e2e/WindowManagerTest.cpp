// The settings dialog under real window managers from Debian, one X server each:
// it opens at its designed place above the saver with its controls on the screen,
// and the window manager's close request hands back to the saver as Alt does.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "SaverE2eTest.h"
#include "WindowManager.h"

namespace {

constexpr const char* kDialogClass = "TForm2";
constexpr int kDialogLeft = 548;
constexpr int kDialogTop = 132;
// The dialog is mostly its grey face and coloured boxes: far more than this share
// of its pixels on the screen is not black.
constexpr double kLeastLitShare = 0.5;

struct Openbox {
    static constexpr const char* kProgram = "openbox";
};
struct Fluxbox {
    static constexpr const char* kProgram = "fluxbox";
};

template <class Manager>
class WindowManagerTest : public SaverE2eTest {
  protected:
    static void SetUpTestSuite() {
        StartServer({});
        if (SuiteDisplayName().empty()) return;
        try {
            manager_ = std::make_unique<WindowManager>(Manager::kProgram, SuiteDisplayName());
        } catch (const std::exception& e) {
            managerError_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        manager_.reset();
        StopServer();
    }
    void SetUp() override {
        SaverE2eTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(manager_ && manager_->IsRunning())
            << Manager::kProgram << " is not running: " << managerError_;
    }

    // The share of the window's pixels on the screen that are not black.
    double LitShare(const WindowInfo& w) const {
        const Image shot = TakeScreenshot(X(), w.x, w.y, w.width, w.height);
        size_t lit = 0;
        for (uint32_t p : shot.pixels)
            lit += p != 0;
        return shot.pixels.empty() ? 0 : double(lit) / double(shot.pixels.size());
    }

  private:
    static inline std::unique_ptr<WindowManager> manager_;
    static inline std::string managerError_;
};

using Managers = ::testing::Types<Openbox, Fluxbox>;
TYPED_TEST_SUITE(WindowManagerTest, Managers);

TYPED_TEST(WindowManagerTest, DialogShowsOnTopAndClosesLikeAlt) {
    ChildProcess& saver = this->Launcher().Start({"/s"});
    const auto saverWindow = this->WaitForFullScreenWindowOf(saver);
    ASSERT_TRUE(saverWindow);
    ASSERT_TRUE(WaitUntil([&] { return PointerIsBlank(this->X()); }));

    TapKey(this->X(), XK_Alt_L);
    const auto dialog = WaitForViewableWindowOfClass(this->X(), kDialogClass);
    ASSERT_TRUE(dialog) << "no dialog after Alt; windows:\n" << Describe(ListWindows(this->X()));
    const Window frame = TopLevelOf(this->X(), dialog->id);
    EXPECT_TRUE(WaitUntil([&] { return TopmostWindow(this->X()) == frame; }))
        << "the dialog is not above the saver";
    XWindowAttributes placed;
    ASSERT_TRUE(XGetWindowAttributes(this->X().Get(), frame, &placed));
    EXPECT_EQ(placed.x, kDialogLeft);
    EXPECT_EQ(placed.y, kDialogTop);
    EXPECT_TRUE(WaitUntil([&] { return this->LitShare(*dialog) > kLeastLitShare; }))
        << "the dialog shows black on the screen: "
        << this->SaveArtifact(TakeScreenshot(this->X()), "screen");

    RequestClose(this->X(), dialog->id);
    EXPECT_TRUE(WaitUntil([&] {
        const auto windows = FindWindowsOfClass(this->X(), kDialogClass);
        return !windows.empty() && !windows.front().viewable;
    })) << "the dialog stays after the close request";
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(this->X()); }))
        << "the pointer stays shown after the close request";
    TapKey(this->X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

}  // namespace
