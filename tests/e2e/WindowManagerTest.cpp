// The saver and its settings dialog under real window managers from Debian, one X
// server each: the saver holds the keyboard and the pointer and stays above every
// other window, whatever the window manager does to them; the dialog opens at its
// designed place above the saver, and the window manager's close, minimize and
// maximize requests leave a saver that a key still ends.

#include <signal.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
// Another program's window: white, away from the first swimmer's place.
TestWindowOptions OtherWindow() {
    TestWindowOptions options;
    options.x = 600;
    options.y = 400;
    options.width = 200;
    options.height = 150;
    options.mapped = true;
    return options;
}
constexpr uint32_t kWhite = 0xFFFFFF;
// Far more than this share of that window's pixels on the screen are white while
// it shows.
constexpr double kMostlyWhite = 0.5;

// A request of the window manager's on the open dialog, made as a program or
// the window manager's own frame makes it, and what the window manager
// changes on the dialog once it has acted on it.
struct DialogRequest {
    const char* name;
    std::function<void(const XSession&, Window dialog)> make;
    const char* changedProperty;
    // Whether the dialog may go as with Alt; else it must refuse the request and
    // keep the focus. A minimize may end either way: openbox minimizes the saver
    // with its dialog, and the saver coming back may bring the dialog back too
    // before the program has seen it minimized.
    bool mayGo;
};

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

    // Starts the saver and waits until it covers the screen, hides the pointer and
    // has the focus: saverWindow_ is then its top-level window, the one the window
    // manager framed.
    ChildProcess& StartFramedSaver(const std::optional<SaverSettings>& settings = std::nullopt) {
        if (settings) Launcher().WriteSettings(*settings);
        ChildProcess& saver = Launcher().Start({"/s"});
        saverWindow_.reset();
        if (!WaitForFullScreenWindowOf(saver)) return saver;
        // The window manager may still be framing it: the full-screen window of the
        // program nearest the root, once there is one.
        EXPECT_TRUE(WaitUntil([&] {
            for (const WindowInfo& w : FindWindowsOfClass(X(), "zenuva"))
                if (IsFullScreen(w, X()) && (!saverWindow_ || w.level < saverWindow_->level))
                    saverWindow_ = w;
            return saverWindow_.has_value();
        })) << "no full-screen saver window; windows:\n"
            << Describe(ListWindows(X()));
        EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
        EXPECT_TRUE(WaitUntil([&] { return SaverHasTheFocus(); }))
            << "the saver window never got the keyboard";
        return saver;
    }
    bool SaverHasTheFocus() const {
        return TopLevelOf(X(), KeyboardFocus(X())) == TopLevelOf(X(), saverWindow_->id);
    }

    // Whether another client can take neither the keyboard nor the pointer.
    bool SaverHoldsTheInput() const { return KeyboardIsGrabbed(X()) && PointerIsGrabbed(X()); }
    std::string WhatIsHeld() const {
        return std::string("keyboard ") + (KeyboardIsGrabbed(X()) ? "held" : "free") +
               ", pointer " + (PointerIsGrabbed(X()) ? "held" : "free");
    }

    void CheckSaverHoldsKeyboardAndPointer() {
        ChildProcess& saver = StartFramedSaver();
        ASSERT_TRUE(saverWindow_);
        EXPECT_TRUE(WaitUntil([&] { return SaverHoldsTheInput(); })) << WhatIsHeld();
        TapKey(X(), XK_a);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }

    // The pointer resting where the saver's window is mapped (framed and placed
    // by the window manager first) is blank without a movement, in every start.
    void CheckRestingPointerIsHidden() {
        constexpr int kStarts = 10;
        ExpectRestingPointerHidden(kScreen.width / 2, kScreen.height * 2 / 3,
                                   {0, 0, kScreen.width, kScreen.height}, kStarts);
    }

    // The window manager minimizes the saver itself: it comes back over the whole
    // screen and holds the input again.
    void CheckMinimizedSaverComesBack() {
        ChildProcess& saver = StartFramedSaver();
        ASSERT_TRUE(saverWindow_);
        ASSERT_TRUE(WaitUntil([&] { return SaverHoldsTheInput(); })) << WhatIsHeld();
        PropertyWatch state(X(), saverWindow_->id, "WM_STATE");
        RequestMinimize(X(), saverWindow_->id);
        ASSERT_TRUE(WaitUntil([&] { return state.Changed(); }))
            << "the window manager did not minimize the saver";
        EXPECT_TRUE(WaitUntil([&] {
            const auto windows = FindWindowsOfClass(X(), "zenuva");
            return std::any_of(windows.begin(), windows.end(),
                               [&](const WindowInfo& w) { return IsFullScreen(w, X()); }) &&
                   TopmostWindow(X()) == TopLevelOf(X(), saverWindow_->id);
        })) << "the saver stays minimized; windows:\n"
            << Describe(ListViewableWindows(X()));
        EXPECT_TRUE(WaitUntil([&] { return SaverHoldsTheInput(); })) << WhatIsHeld();
        TapKey(X(), XK_a);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }

    // Whatever comes of the request, the dialog is gone or still usable, and a key
    // (after Alt where the dialog stays) ends the saver.
    void CheckDialogRequest(const DialogRequest& request) {
        SCOPED_TRACE(request.name);
        ChildProcess& saver = StartFramedSaver();
        ASSERT_TRUE(saverWindow_);
        ASSERT_NO_FATAL_FAILURE(OpenDialog());
        const Window frame = TopLevelOf(X(), dialog_->id);
        XWindowAttributes before;
        ASSERT_TRUE(XGetWindowAttributes(X().Get(), frame, &before));
        PropertyWatch acted(X(), dialog_->id, request.changedProperty);
        request.make(X(), dialog_->id);
        ASSERT_TRUE(WaitUntil([&] { return acted.Changed(); }))
            << "the window manager did not act on the request";
        const auto dialogGone = [&] {
            const auto windows = FindWindowsOfClass(X(), kDialogClass);
            return !windows.empty() && !windows.front().viewable && PointerIsBlank(X()) &&
                   SaverHasTheFocus();
        };
        const auto dialogAsBefore = [&] {
            XWindowAttributes now;
            return XGetWindowAttributes(X().Get(), frame, &now) && now.x == before.x &&
                   now.y == before.y && now.width == before.width && now.height == before.height &&
                   now.map_state == IsViewable && KeyboardFocus(X()) == dialog_->id;
        };
        bool gone = false;
        EXPECT_TRUE(WaitUntil([&] {
            gone = request.mayGo && dialogGone();
            return gone || dialogAsBefore();
        })) << (request.mayGo ? "the dialog neither went with the saver taking the keyboard"
                                " back, nor came back as it was, with the focus"
                              : "the dialog did not come back as it was, with the focus")
            << "; the focus is on " << KeyboardFocus(X()) << "; windows:\n"
            << Describe(ListViewableWindows(X()));
        if (!gone) {
            ASSERT_NO_FATAL_FAILURE(CloseDialog());
        }
        EXPECT_TRUE(WaitUntil([&] { return SaverHoldsTheInput(); })) << WhatIsHeld();
        TapKey(X(), XK_a);
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    }

    double WhiteShareOf(const TestWindowOptions& area) const {
        const Image shot = TakeScreenshot(X(), area.x, area.y, area.width, area.height);
        size_t white = 0;
        for (uint32_t p : shot.pixels)
            white += p == kWhite;
        return shot.pixels.empty() ? 0 : double(white) / double(shot.pixels.size());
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

TEST_F(OpenboxTest, SaverHoldsKeyboardAndPointer) { CheckSaverHoldsKeyboardAndPointer(); }
TEST_F(FluxboxTest, SaverHoldsKeyboardAndPointer) { CheckSaverHoldsKeyboardAndPointer(); }
TEST_F(OpenboxTest, RestingPointerIsHidden) { CheckRestingPointerIsHidden(); }
TEST_F(FluxboxTest, RestingPointerIsHidden) { CheckRestingPointerIsHidden(); }
TEST_F(OpenboxTest, MinimizedSaverComesBack) { CheckMinimizedSaverComesBack(); }
TEST_F(FluxboxTest, MinimizedSaverComesBack) { CheckMinimizedSaverComesBack(); }
TEST_F(OpenboxTest, SceneFollowsANewDesktopScale) {
    ExpectSceneFollowsDoubleScale(StartFramedSaver(StillSceneSettings()));
}
TEST_F(FluxboxTest, SceneFollowsANewDesktopScale) {
    ExpectSceneFollowsDoubleScale(StartFramedSaver(StillSceneSettings()));
}

// Another client holds both grabs while the saver starts: once it lets go, the
// saver takes them.
TEST_F(OpenboxTest, GrabsTakenOnceAnotherClientLetsGo) {
    Display* d = X().Get();
    ASSERT_EQ(XGrabKeyboard(d, X().Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    ASSERT_EQ(XGrabPointer(d, X().Root(), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    ChildProcess& saver = Launcher().Start({"/s"});
    const bool shown = WaitForFullScreenWindowOf(saver).has_value();
    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    X().Sync();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(WaitUntil([&] { return SaverHoldsTheInput(); })) << WhatIsHeld();
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// A program asks the window manager to activate its window (a chat or mail
// program on a new message): the window goes below the saver again, which keeps
// the focus, even with nothing in the scene repainting the screen.
TEST_F(OpenboxTest, ActivatedWindowGoesBelow) {
    SaverSettings settings;
    settings.SeaCycleOn = -1;
    ChildProcess& saver = StartFramedSaver(settings);
    ASSERT_TRUE(saverWindow_);
    const TestWindowOptions options = OtherWindow();
    TestWindow other(X(), options);
    ASSERT_TRUE(WaitUntil([&] { return TopLevelOf(X(), other.Id()) != other.Id(); }))
        << "the window manager never framed the other window";
    PropertyWatch activation(X(), X().Root(), "_NET_ACTIVE_WINDOW");
    RequestActivation(X(), other.Id());
    ASSERT_TRUE(WaitUntil([&] { return activation.Changed(); }))
        << "the window manager did not activate the other window";
    EXPECT_TRUE(WaitUntil([&] {
        return TopmostWindow(X()) == TopLevelOf(X(), saverWindow_->id) &&
               WhiteShareOf(options) < kMostlyWhite;
    })) << "the activated window stays above the saver: "
        << SaveArtifact(TakeScreenshot(X()), "screen");
    EXPECT_TRUE(WaitUntil([&] { return SaverHasTheFocus(); }))
        << "the saver did not take the focus back";
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// Where openbox draws the minimize button on a frame's caption bar: left of its
// maximize and close buttons, from the frame's top right corner.
constexpr FrameOffset kOpenboxMinimizeButton{-43, 10};

const DialogRequest kMinimizeByMessage{"WM_CHANGE_STATE iconic", RequestMinimize, "WM_STATE", true};
const DialogRequest kMaximizeByMessage{"_NET_WM_STATE maximized", RequestMaximize, "_NET_WM_STATE",
                                       false};
// Openbox's own minimize button on the dialog's caption bar, drawn there whatever
// the dialog asks for.
const DialogRequest kMinimizeButton{
    "the frame's minimize button",
    [](const XSession& x, Window dialog) { ClickFrameButton(x, dialog, kOpenboxMinimizeButton); },
    "WM_STATE", true};

TEST_F(OpenboxTest, DialogMinimizedOrMaximizedLeavesNoTrap) {
    for (const DialogRequest& request : {kMinimizeByMessage, kMinimizeButton, kMaximizeByMessage})
        CheckDialogRequest(request);
}

TEST_F(FluxboxTest, DialogMinimizedOrMaximizedLeavesNoTrap) {
    for (const DialogRequest& request : {kMinimizeByMessage, kMaximizeByMessage})
        CheckDialogRequest(request);
}

// Fluxbox honours the dialog's hints: it allows no minimize (nor a close, which the
// dialog does not offer either), so its frame has no such button.
TEST_F(FluxboxTest, DialogAllowsNoMinimize) {
    ChildProcess& saver = StartFramedSaver();
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    std::vector<std::string> allowed;
    ASSERT_TRUE(WaitUntil([&] {
        allowed = AllowedActions(X(), dialog_->id);
        return !allowed.empty();
    })) << "fluxbox says nothing of the dialog's actions";
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"})
        EXPECT_EQ(std::count(allowed.begin(), allowed.end(), action), 0) << action;
    EXPECT_EQ(saver.Stop(SIGTERM, kDefaultWait), (ExitStatus{ExitStatus::kSignalled, SIGTERM}));
}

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
