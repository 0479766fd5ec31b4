// Setting up and cleaning after each end-to-end test. A test leaves the display
// as it found it: its programs ended, its windows gone.
#include "SaverE2eTest.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

namespace {
// The instance half of the WM_CLASS of every window of the program under test.
constexpr const char* kProgramInstance = "zenuva";
}  // namespace

void SaverE2eTest::StartServer(ScreenSize size, XvfbOptions options) {
    try {
        server_ = std::make_unique<XvfbServer>(size, options);
    } catch (const std::exception& e) {
        // Kept rather than thrown: server_ stays null, and SetUp of each test then fails with this
        // text.
        serverError_ = e.what();
    }
}

void SaverE2eTest::StopServer() { server_.reset(); }

void SaverE2eTest::SetUp() {
    ASSERT_TRUE(server_) << "no X server for the test: " << serverError_;
    ASSERT_TRUE(server_->IsRunning()) << "the X server of " << DisplayName() << " has died";
    x_ = std::make_unique<XSession>(DisplayName());
    launcher_ = std::make_unique<ZenuvaLauncher>(DisplayName(), wine_.get());
    // Taken before the test can start a program; LeftoverWindows counts only windows missing from
    // this list as new.
    for (const WindowInfo& w : ListWindows(X()))
        windowsBefore_.push_back(w.id);
    // The pointer starts where a fresh server puts it, whatever the last test did.
    MovePointer(X(), Screen().width / 2, Screen().height / 2);
}

void SaverE2eTest::TearDown() {
    // GoogleTest calls TearDown even after a fatal failure in SetUp, where the launcher and the X
    // connection may not exist yet.
    if (!launcher_) return;
    // Read while the launcher still exists, as it is destroyed before the windows are checked.
    const std::string output = launcher_->Output();
    // A test that already failed may have stopped before ending its programs, so leftovers add a
    // failure only to a test that passed so far. KillAll runs in both cases.
    if (const int left = launcher_->KillAll(); left > 0 && !HasFailure())
        ADD_FAILURE() << left << " program(s) still running at the end of the test, now killed";
    if (HasFailure() && !output.empty()) std::cout << "Output of the programs:\n" << output;
    launcher_.reset();
    // The server drops a client's windows once it sees the connection close.
    const bool clean = WaitUntil([&] { return LeftoverWindows().empty(); });
    if (!clean) ADD_FAILURE() << "windows left on the display:\n" << Describe(LeftoverWindows());
    // Last, because LeftoverWindows lists the windows over this connection.
    x_.reset();
}

// A window manager makes hidden windows of its own as it goes: what counts is that
// the program's windows are gone and nothing new is shown.
std::vector<WindowInfo> SaverE2eTest::LeftoverWindows() const {
    std::vector<WindowInfo> added;
    for (const WindowInfo& w : ListWindows(X())) {
        const bool isNew =
            std::find(windowsBefore_.begin(), windowsBefore_.end(), w.id) == windowsBefore_.end();
        if (isNew && (w.viewable || w.instanceName == kProgramInstance)) added.push_back(w);
    }
    return added;
}

std::optional<WindowInfo> SaverE2eTest::WaitForFullScreenWindowOf(ChildProcess& program) const {
    std::optional<WindowInfo> window;
    // The wait also ends when the program exits, so its result says nothing; whether `window` was
    // filled decides. The windows are looked at before the exit check.
    WaitUntil([&] {
        for (const WindowInfo& w : ListWindows(X()))
            if (IsFullScreen(w, X())) {
                window = w;
                return true;
            }
        return !program.IsRunning();
    });
    if (!window) {
        std::ostringstream ended;
        if (const auto outcome = program.Outcome())
            ended << "; the program ended with " << *outcome;
        ADD_FAILURE() << "no full-screen window was mapped" << ended.str() << "; windows:\n"
                      << Describe(ListWindows(X()));
    }
    return window;
}

ChildProcess& SaverE2eTest::StartSaver(const std::optional<SaverSettings>& settings) {
    // Written before the start, so that the saver finds the file when it comes up.
    if (settings) Launcher().WriteSettings(*settings);
    ChildProcess& saver = Launcher().Start({"/s"});
    saverWindow_ = WaitForFullScreenWindowOf(saver);
    // The failure is already recorded, and the checks below need the window's id. The caller gets
    // the process either way and can tell from an empty saverWindow_.
    if (!saverWindow_) return saver;
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
    EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == saverWindow_->id; }))
        << "the saver window never got the keyboard";
    return saver;
}

void SaverE2eTest::OpenDialog(KeySym altKey) {
    TapKey(X(), altKey);
    dialog_ = WaitForViewableWindowOfClass(X(), kDialogClass);
    // A fatal assertion leaves only this function; the calling test goes on, with dialog_ empty.
    ASSERT_TRUE(dialog_) << "no dialog after Alt; windows:\n" << Describe(ListWindows(X()));
    EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == dialog_->id; }))
        << "the dialog never got the keyboard";
    EXPECT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); })) << "the pointer stays hidden";
}

void SaverE2eTest::CloseDialog(KeySym altKey) {
    TapKey(X(), altKey);
    EXPECT_TRUE(WaitUntil([&] {
        // The dialog must still exist and merely be hidden: an empty list does not pass, so a
        // destroyed window fails here.
        const auto windows = FindWindowsOfClass(X(), kDialogClass);
        return !windows.empty() && !windows.front().viewable;
    })) << "the dialog stays after Alt";
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
    // Needs an earlier StartSaver that found its window; without one the id below could not be
    // read.
    ASSERT_TRUE(saverWindow_);
    EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == saverWindow_->id; }))
        << "the saver window did not get the keyboard back";
}

void SaverE2eTest::ExpectRestingPointerHidden(int x, int y, const Box& scene, int starts) {
    // Long after the saver's first frame: the pointer must be blank by then, with
    // no movement to set it off, and stay blank while nothing moves.
    constexpr auto kRestingTime = 5s;
    // right and bottom lie just past the area, so the plain differences are its size.
    const ScreenSize sceneSize{scene.right - scene.left, scene.bottom - scene.top};
    for (int start = 1; start <= starts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start) + ", the pointer at (" + std::to_string(x) +
                     "," + std::to_string(y) + ")");
        MovePointer(X(), x, y);
        // The last start's blank pointer is gone with its windows.
        ASSERT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); }))
            << "the pointer is blank before the start";
        ChildProcess& saver = Launcher().Start({"/s"});
        // The first picture, whole: a window manager may still draw its frame's
        // title over the top of it for a moment.
        const Image expected = FirstPictureOn(sceneSize);
        Image shot;
        // Ends early if the saver dies; the IsRunning assertion that follows reports that case.
        ASSERT_TRUE(WaitUntil([&] {
            shot = TakeScreenshot(X(), scene.left, scene.top, sceneSize.width, sceneSize.height);
            return shot == expected || !saver.IsRunning();
        })) << "the first picture: "
            << DescribeDifferences(shot, expected);
        ASSERT_TRUE(saver.IsRunning()) << "the saver ended at its start";
        // A fixed sleep, since this checks that a state lasts, which waiting for a condition
        // cannot show.
        std::this_thread::sleep_for(kRestingTime);
        ASSERT_TRUE(saver.IsRunning()) << "the saver ended while the pointer rested";
        EXPECT_TRUE(PointerIsBlank(X())) << "the pointer shows; windows:\n"
                                         << Describe(ListViewableWindows(X()));
        // Hidden where it rests, not moved away to hide it.
        EXPECT_EQ(PointerPosition(X()), std::make_pair(x, y));
        TapKey(X(), XK_a);
        ASSERT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
        // The next start must not meet this one's windows, which would cover the scene and keep
        // the pointer blank.
        ASSERT_TRUE(WaitUntil([&] { return LeftoverWindows().empty(); }))
            << "the saver's windows stay: " << Describe(LeftoverWindows());
    }
}

void SaverE2eTest::ExpectSceneFollowsDoubleScale(ChildProcess& saver) {
    constexpr int kDoubleDotsPerInch = 192, kDoubleScale = 2;
    constexpr uint32_t kSeaAtStart = 0x00000A;
    // Checked before the resources change, so that the later picture is known to come from the new
    // scale.
    ExpectScreen(FirstPicture(), "first");

    X().SetDotsPerInch(kDoubleDotsPerInch);
    Image scene(Screen().width / kDoubleScale, Screen().height / kDoubleScale, kSeaAtStart);
    // The position is still a fifth of the full screen, now counted in scene pixels. On 1280x720
    // the scene is 640x360 with the swimmer at (256, 144), which shows at (512, 288) once
    // enlarged.
    scene.DrawSprite(LoadSprite("raised"), Screen().width / 5, Screen().height / 5);
    ExpectScreen(scene.Enlarged(kDoubleScale), "laid out again");
    EXPECT_TRUE(saver.IsRunning());
    TapKey(X(), XK_a);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    // The resources sit on the root window of a server the whole suite shares, so they would
    // otherwise reach the next test.
    X().ClearResources();
}

Image FirstPictureOn(ScreenSize screen) {
    Image picture(screen.width, screen.height);
    // Integer division rounds down: on 1024x768 the sprite goes to (204, 153).
    picture.DrawSprite(LoadSprite("raised"), screen.width / 5, screen.height / 5);
    return picture;
}

Image SaverE2eTest::FirstPicture() const { return FirstPictureOn(Screen()); }

std::string SaverE2eTest::SaveArtifact(const Image& image, const std::string& label) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + label;
    // Parameterised tests have slashes in their names, which would otherwise be taken as folders
    // in the path.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = ZENUVA_E2E_ARTIFACTS;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".ppm")).string();
    // Both outcomes give text for the failure message, so a failed write does not hide the
    // original failure.
    return image.WritePpm(path) ? path : "(could not write " + path + ")";
}

// Works in two steps: it waits until the swimmer's box alone matches, then judges that same
// capture as a whole. No new capture is taken in between, as the scene may have moved on by then.
std::string FirstPictureFailure(const std::function<Image()>& capture, ScreenSize screen,
                                Image& shot, int scale) {
    const Image raised = LoadSprite("raised").Enlarged(scale);
    const ScreenSize scene{screen.width / scale, screen.height / scale};
    // Divided in scene pixels first and scaled after, so the rounding matches the scene's. At
    // scale 2 a width of 1366 gives 683, then 136, then 272, while 1366 / 5 would give 273.
    const int left = scene.width / 5 * scale, top = scene.height / 5 * scale;
    const bool swimmerShown = WaitUntil([&] {
        shot = capture();
        return shot.Crop(left, top, raised.width, raised.height) == raised;
    });
    if (!swimmerShown)
        return "swimmer 0 never showed its raised wings at (" + std::to_string(left) + "," +
               std::to_string(top) + "); its box, in box coordinates: " +
               DescribeDifferences(shot.Crop(left, top, raised.width, raised.height), raised);
    // Device pixels beyond the scene's last whole pixel stay black.
    Image expected(screen.width, screen.height);
    // At scale 2 a screen 1367 wide has a scene of 683, which covers 1366 columns and leaves the
    // last one as it was.
    expected.DrawSprite(FirstPictureOn(scene).Enlarged(scale), 0, 0);
    const std::string differences = DescribeDifferences(shot, expected);
    return differences.empty() ? "" : "first picture: " + differences;
}

void SaverE2eTest::ExpectFirstPictureShown(int scale) const {
    Image shot;
    const std::string failure =
        FirstPictureFailure([&] { return TakeScreenshot(X()); }, Screen(), shot, scale);
    // The streamed part is evaluated only when the expectation fails, so a passing test writes no
    // file.
    EXPECT_TRUE(failure.empty()) << failure << "\nscreen saved as "
                                 << SaveArtifact(shot, "first-picture");
}

void SaverE2eTest::ExpectScreen(const Image& expected, const std::string& label) const {
    Image shot;
    // The assignment inside the comparison keeps the last screenshot, which the failure below
    // describes and saves.
    if (WaitUntil([&] { return (shot = TakeScreenshot(X())) == expected; })) return;
    ADD_FAILURE() << label << " never shown: " << DescribeDifferences(shot, expected)
                  << "\nscreen saved as " << SaveArtifact(shot, label);
}
