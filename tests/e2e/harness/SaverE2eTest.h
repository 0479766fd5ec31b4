// The GoogleTest fixture of the end-to-end tests: one private Xvfb for the test
// suite, and for each test an X connection, a launcher with a fresh configuration
// folder, and a check at the end that nothing of the test stays on the display.
//
// A suite that needs another screen size hides SetUpTestSuite:
//   class LargeScreenTest : public SaverE2eTest {
//   protected:
//       static void SetUpTestSuite() { StartServer({1024, 768}); }
//   };
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Image.h"
#include "ScreenCapture.h"
#include "Sprites.h"
#include "Wait.h"
#include "Windows.h"
#include "WineProgram.h"
#include "XInput.h"
#include "XSession.h"
#include "XvfbServer.h"
#include "ZenuvaLauncher.h"

// The settings dialog's window class, by which a new start finds a running copy.
inline constexpr const char* kDialogClass = "TForm2";

// The saver's first picture with one swimmer on a screen of this size: its wings
// raised at a fifth of the screen's width and height, on black.
Image FirstPictureOn(ScreenSize screen);
// Waits for the first capture in which swimmer 0 shows its raised wings at a fifth
// of the screen's width and height, and checks that the whole capture is then the
// first picture. The fireflies and the first move come some hundred milliseconds
// after the first paint, so the first such capture is judged. At a desktop scale
// above 1 the scene is the screen's size divided by it, each of its pixels a
// square of scale x scale. Empty when it holds; else what went wrong, with the
// last capture in `shot`.
std::string FirstPictureFailure(const std::function<Image()>& capture, ScreenSize screen,
                                Image& shot, int scale = 1);

class SaverE2eTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { StartServer({}); }
    static void TearDownTestSuite() { StopServer(); }
    static void StartServer(ScreenSize size, XvfbOptions options = {});
    static void StopServer();
    // The suite's display, for programs a suite runs beside the saver (a window
    // manager); empty when the server did not start.
    static std::string SuiteDisplayName() { return server_ ? server_->DisplayName() : ""; }

    void SetUp() override;
    void TearDown() override;

    const std::string& DisplayName() const { return server_->DisplayName(); }
    ScreenSize Screen() const { return server_->Size(); }
    XSession& X() const { return *x_; }
    ZenuvaLauncher& Launcher() const { return *launcher_; }

    // Waits for a viewable window with the screen's geometry while the program
    // runs; on failure, adds one that says how the program ended, if it did.
    std::optional<WindowInfo> WaitForFullScreenWindowOf(ChildProcess& program) const;

    // Starts the saver, with this settings file when given, and waits until it
    // covers the screen (saverWindow_), hides the pointer and has the keyboard.
    ChildProcess& StartSaver(const std::optional<SaverSettings>& settings = std::nullopt);
    // Alt in the saver (the left Alt key unless another is given): the dialog
    // (dialog_) comes up with the keyboard and the pointer.
    void OpenDialog(KeySym altKey = XK_Alt_L);
    // Alt in the dialog: it goes, the pointer hides and the saver has the keyboard again.
    void CloseDialog(KeySym altKey = XK_Alt_L);

    // Starts the saver again and again with the pointer resting at (x, y) on the
    // screen, where no test input moves it: before each start the pointer shows
    // there; once the scene's first picture has shown in `scene` (the area of the
    // screen the saver's own window covers), it must be blank and stay so while
    // it rests, in every start. A key ends each start.
    void ExpectRestingPointerHidden(int x, int y, const Box& scene, int starts);
    // The desktop set to 200 % while the saver, just started on the still scene
    // on a desktop without resources, runs (new resources on the root window, as
    // GNOME and KDE write them): the whole screen becomes the scene laid out
    // again at half the screen's size, in the sea's shade of the moment to the
    // edges (the first picture is on black), the swimmer where it was in the
    // scene's pixels; a key then ends the saver.
    void ExpectSceneFollowsDoubleScale(ChildProcess& saver);

    // The saver's first picture with one swimmer: its wings raised at a fifth of
    // the screen's width and height, on black.
    Image FirstPicture() const;
    // Waits for the first screenshot in which swimmer 0 shows its raised wings at a
    // fifth of the screen's width and height, and checks that the whole screen is
    // then FirstPicture(). The fireflies and the first move come some hundred
    // milliseconds after the first paint, so the first such screenshot is judged.
    void ExpectFirstPictureShown(int scale = 1) const;

    // The Windows program that a suite runs under Wine instead of the Linux one,
    // set by its SetUpTestSuite.
    static inline std::unique_ptr<WineProgram> wine_;

    // Windows still on the display that the test must have closed: new ones that
    // are shown or belong to the program.
    virtual std::vector<WindowInfo> LeftoverWindows() const;

    // Writes the screen to <build>/tests/e2e/artifacts/<suite>.<test>.<label>.ppm and
    // returns the path, for a failure message.
    std::string SaveArtifact(const Image& image, const std::string& label) const;
    // Waits until the whole screen shows the picture; else adds a failure with the
    // differences of the last screenshot, saved under the label.
    void ExpectScreen(const Image& expected, const std::string& label) const;

    std::optional<WindowInfo> saverWindow_;
    std::optional<WindowInfo> dialog_;

  private:
    static inline std::unique_ptr<XvfbServer> server_;
    static inline std::string serverError_;
    std::unique_ptr<XSession> x_;
    std::unique_ptr<ZenuvaLauncher> launcher_;
    // The windows on the display before the test: a window manager's own.
    std::vector<Window> windowsBefore_;
};
