// The settings dialog under real window managers from Debian, one X server each:
// it opens at its designed place above the saver, and the window manager's close
// request hands back to the saver as Alt does.

#include <signal.h>

#include <memory>
#include <string>

#include "SaverE2eTest.h"
// After the test framework: Xlib defines names it uses.
#include "WindowManager.h"

namespace {

constexpr const char* kDialogClass = "TForm2";
constexpr int kDialogLeft = 548;
constexpr int kDialogTop = 132;
// The dialog is mostly its grey face and coloured boxes: far more than this share
// of its pixels on the screen is not black.
constexpr double kLeastLitShare = 0.5;
// Wide and tall enough to hold the dialog at its place whole, so that all of it
// can be read off the screen.
constexpr ScreenSize kScreen{1024, 768};

// One X server and one window manager for each suite below.
class WindowManagerTest : public SaverE2eTest {
  protected:
    static void StartWith(const char* program) {
        program_ = program;
        StartServer(kScreen);
        if (SuiteDisplayName().empty()) return;
        try {
            manager_ = std::make_unique<WindowManager>(program, SuiteDisplayName());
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
            << program_ << " is not running: " << managerError_;
    }

    // The share of the dialog's pixels on the screen that are not black.
    double LitShareOf(const WindowInfo& w) const {
        const Image shot = TakeScreenshot(X(), w.x, w.y, w.width, w.height);
        size_t lit = 0;
        for (uint32_t p : shot.pixels)
            lit += p != 0;
        return shot.pixels.empty() ? 0 : double(lit) / double(shot.pixels.size());
    }

    // Starts the saver and, once it covers the screen and hides the pointer, opens
    // its dialog with Alt: the dialog's window in dialog_.
    void StartSaverAndOpenDialog(ChildProcess*& saver) {
        saver = &Launcher().Start({"/s"});
        ASSERT_TRUE(WaitForFullScreenWindowOf(*saver));
        ASSERT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); }));
        TapKey(X(), XK_Alt_L);
        dialog_ = WaitForViewableWindowOfClass(X(), kDialogClass);
        ASSERT_TRUE(dialog_) << "no dialog after Alt; windows:\n" << Describe(ListWindows(X()));
    }

    void CheckDialogIsAboveTheSaver() {
        ChildProcess* saver = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartSaverAndOpenDialog(saver));
        const Window frame = TopLevelOf(X(), dialog_->id);
        EXPECT_TRUE(WaitUntil([&] { return TopmostWindow(X()) == frame; }))
            << "the dialog is not above the saver; windows:\n"
            << Describe(ListViewableWindows(X()));
        EXPECT_EQ(saver->Stop(SIGTERM, kDefaultWait),
                  (ExitStatus{ExitStatus::kSignalled, SIGTERM}));
    }

    void CheckDialogOpensInPlaceAndClosesLikeAlt() {
        ChildProcess* saver = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartSaverAndOpenDialog(saver));
        const Window frame = TopLevelOf(X(), dialog_->id);
        XWindowAttributes placed;
        ASSERT_TRUE(XGetWindowAttributes(X().Get(), frame, &placed));
        EXPECT_EQ(placed.x, kDialogLeft);
        EXPECT_EQ(placed.y, kDialogTop);

        RequestClose(X(), dialog_->id);
        EXPECT_TRUE(WaitUntil([&] {
            const auto windows = FindWindowsOfClass(X(), kDialogClass);
            return !windows.empty() && !windows.front().viewable;
        })) << "the dialog stays after the close request";
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); }))
            << "the pointer stays shown after the close request";
        TapKey(X(), XK_a);
        EXPECT_EQ(saver->WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }

    // The saver keeps drawing full screen below the dialog: the dialog's place on
    // the screen shows its face and controls, not the saver's black.
    void CheckDialogShowsItsControls() {
        ChildProcess* saver = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartSaverAndOpenDialog(saver));
        const WindowInfo& dialog = *dialog_;
        const ScreenSize screen = Screen();
        ASSERT_TRUE(dialog.x >= 0 && dialog.y >= 0 && dialog.x + dialog.width <= screen.width &&
                    dialog.y + dialog.height <= screen.height)
            << "the dialog runs off the screen: " << dialog;
        EXPECT_TRUE(WaitUntil([&] { return LitShareOf(dialog) > kLeastLitShare; }))
            << "the dialog shows black on the screen: "
            << SaveArtifact(TakeScreenshot(X()), "screen");
        EXPECT_EQ(saver->Stop(SIGTERM, kDefaultWait),
                  (ExitStatus{ExitStatus::kSignalled, SIGTERM}));
    }

  private:
    static inline std::unique_ptr<WindowManager> manager_;
    static inline std::string managerError_;
    static inline const char* program_ = "";
};

class OpenboxTest : public WindowManagerTest {
  protected:
    static void SetUpTestSuite() { StartWith("openbox"); }
};

class FluxboxTest : public WindowManagerTest {
  protected:
    static void SetUpTestSuite() { StartWith("fluxbox"); }
};

TEST_F(OpenboxTest, DialogOpensInPlaceAndClosesLikeAlt) {
    CheckDialogOpensInPlaceAndClosesLikeAlt();
}
TEST_F(FluxboxTest, DialogOpensInPlaceAndClosesLikeAlt) {
    CheckDialogOpensInPlaceAndClosesLikeAlt();
}
TEST_F(OpenboxTest, DialogIsAboveTheSaver) { CheckDialogIsAboveTheSaver(); }
TEST_F(FluxboxTest, DialogIsAboveTheSaver) { CheckDialogIsAboveTheSaver(); }
TEST_F(OpenboxTest, DialogShowsItsControls) { CheckDialogShowsItsControls(); }
TEST_F(FluxboxTest, DialogShowsItsControls) { CheckDialogShowsItsControls(); }

}  // namespace
