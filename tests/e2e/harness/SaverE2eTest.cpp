// Setting up and cleaning after each end-to-end test. A test leaves the display
// as it found it: its programs ended, its windows gone.
#include "SaverE2eTest.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {
// The instance half of the WM_CLASS of every window of the program under test.
constexpr const char* kProgramInstance = "zenuva";
}  // namespace

void SaverE2eTest::StartServer(ScreenSize size, XvfbOptions options) {
    try {
        server_ = std::make_unique<XvfbServer>(size, options);
    } catch (const std::exception& e) {
        serverError_ = e.what();
    }
}

void SaverE2eTest::StopServer() { server_.reset(); }

void SaverE2eTest::SetUp() {
    ASSERT_TRUE(server_) << "no X server for the test: " << serverError_;
    ASSERT_TRUE(server_->IsRunning()) << "the X server of " << DisplayName() << " has died";
    x_ = std::make_unique<XSession>(DisplayName());
    launcher_ = std::make_unique<ZenuvaLauncher>(DisplayName(), wine_.get());
    for (const WindowInfo& w : ListWindows(X()))
        windowsBefore_.push_back(w.id);
    // The pointer starts where a fresh server puts it, whatever the last test did.
    MovePointer(X(), Screen().width / 2, Screen().height / 2);
}

void SaverE2eTest::TearDown() {
    if (!launcher_) return;
    const std::string output = launcher_->Output();
    if (const int left = launcher_->KillAll(); left > 0 && !HasFailure())
        ADD_FAILURE() << left << " program(s) still running at the end of the test, now killed";
    if (HasFailure() && !output.empty()) std::cout << "Output of the programs:\n" << output;
    launcher_.reset();
    // The server drops a client's windows once it sees the connection close.
    const bool clean = WaitUntil([&] { return LeftoverWindows().empty(); });
    if (!clean) ADD_FAILURE() << "windows left on the display:\n" << Describe(LeftoverWindows());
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
    if (settings) Launcher().WriteSettings(*settings);
    ChildProcess& saver = Launcher().Start({"/s"});
    saverWindow_ = WaitForFullScreenWindowOf(saver);
    if (!saverWindow_) return saver;
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
    EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == saverWindow_->id; }))
        << "the saver window never got the keyboard";
    return saver;
}

void SaverE2eTest::OpenDialog(KeySym altKey) {
    TapKey(X(), altKey);
    dialog_ = WaitForViewableWindowOfClass(X(), kDialogClass);
    ASSERT_TRUE(dialog_) << "no dialog after Alt; windows:\n" << Describe(ListWindows(X()));
    EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == dialog_->id; }))
        << "the dialog never got the keyboard";
    EXPECT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); })) << "the pointer stays hidden";
}

void SaverE2eTest::CloseDialog(KeySym altKey) {
    TapKey(X(), altKey);
    EXPECT_TRUE(WaitUntil([&] {
        const auto windows = FindWindowsOfClass(X(), kDialogClass);
        return !windows.empty() && !windows.front().viewable;
    })) << "the dialog stays after Alt";
    EXPECT_TRUE(WaitUntil([&] { return PointerIsBlank(X()); })) << "the pointer stays shown";
    ASSERT_TRUE(saverWindow_);
    EXPECT_TRUE(WaitUntil([&] { return KeyboardFocus(X()) == saverWindow_->id; }))
        << "the saver window did not get the keyboard back";
}

Image FirstPictureOn(ScreenSize screen) {
    Image picture(screen.width, screen.height);
    picture.DrawSprite(LoadSprite("raised"), screen.width / 5, screen.height / 5);
    return picture;
}

Image SaverE2eTest::FirstPicture() const { return FirstPictureOn(Screen()); }

std::string SaverE2eTest::SaveArtifact(const Image& image, const std::string& label) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + label;
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = ZENUVA_E2E_ARTIFACTS;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".ppm")).string();
    return image.WritePpm(path) ? path : "(could not write " + path + ")";
}

std::string FirstPictureFailure(const std::function<Image()>& capture, ScreenSize screen,
                                Image& shot) {
    const Image raised = LoadSprite("raised");
    const int left = screen.width / 5, top = screen.height / 5;
    const bool swimmerShown = WaitUntil([&] {
        shot = capture();
        return shot.Crop(left, top, raised.width, raised.height) == raised;
    });
    if (!swimmerShown)
        return "swimmer 0 never showed its raised wings at (" + std::to_string(left) + "," +
               std::to_string(top) + "); its box, in box coordinates: " +
               DescribeDifferences(shot.Crop(left, top, raised.width, raised.height), raised);
    const std::string differences = DescribeDifferences(shot, FirstPictureOn(screen));
    return differences.empty() ? "" : "first picture: " + differences;
}

void SaverE2eTest::ExpectFirstPictureShown() const {
    Image shot;
    const std::string failure =
        FirstPictureFailure([&] { return TakeScreenshot(X()); }, Screen(), shot);
    EXPECT_TRUE(failure.empty()) << failure << "\nscreen saved as "
                                 << SaveArtifact(shot, "first-picture");
}

void SaverE2eTest::ExpectScreen(const Image& expected, const std::string& label) const {
    Image shot;
    if (WaitUntil([&] { return (shot = TakeScreenshot(X())) == expected; })) return;
    ADD_FAILURE() << label << " never shown: " << DescribeDifferences(shot, expected)
                  << "\nscreen saved as " << SaveArtifact(shot, label);
}
