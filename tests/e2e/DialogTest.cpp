// The settings dialog of the real program: Alt opens it over the saver with the
// pointer shown, clicks on its arrows change the running scene, "記録" saves the
// settings file, and Alt hands the keyboard and the hidden pointer back to the
// saver, which shows its scene again where the dialog was and which a key then ends;
// Alt is Alt whatever modifiers are held, and a save respects the file's and the
// folder's permissions.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SaverE2eTest.h"

namespace {

namespace fs = std::filesystem;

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

// Keys held down, released again however the test ends.
class HeldKeys {
  public:
    HeldKeys(const XSession& x, std::vector<KeySym> keys) : x_(x), keys_(std::move(keys)) {
        Press();
    }
    ~HeldKeys() { Release(); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    void Press() {
        for (const KeySym key : keys_)
            PressKey(x_, key);
        down_ = true;
    }
    void Release() {
        if (!down_) return;
        for (auto key = keys_.rbegin(); key != keys_.rend(); ++key)
            ReleaseKey(x_, *key);
        down_ = false;
    }

  private:
    const XSession& x_;
    std::vector<KeySym> keys_;
    bool down_ = false;
};

// The Alt key is known by the key, whatever symbol the held modifiers give it:
// with Shift, the left Alt key of the usual keymaps gives Meta_L.
struct AltCase {
    const char* name;
    KeySym altKey;
    std::vector<KeySym> modifiers;
};
void PrintTo(const AltCase& c, std::ostream* out) { *out << c.name; }

const AltCase kAltCases[] = {
    {"AltAlone", XK_Alt_L, {}},
    {"AltWithShift", XK_Alt_L, {XK_Shift_L}},
    {"AltWithCtrl", XK_Alt_L, {XK_Control_L}},
    {"AltWithShiftAndCtrl", XK_Alt_L, {XK_Shift_L, XK_Control_L}},
    {"RightAltWithShift", XK_Alt_R, {XK_Shift_R}},
    // AltGr is the right Alt key of many layouts.
    {"AltGr", XK_ISO_Level3_Shift, {}},
};

class AltKeyTest : public DialogTest, public ::testing::WithParamInterface<AltCase> {};

TEST_P(AltKeyTest, OpensAndClosesTheDialogWhateverModifiersAreHeld) {
    const AltCase& c = GetParam();
    // Held from before the start, so that the saver never sees them pressed.
    HeldKeys held(X(), c.modifiers);
    ChildProcess& saver = StartSaver();
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenDialog(c.altKey));
    // Pressed anew in the dialog, where keys other than Alt do nothing.
    held.Release();
    held.Press();
    ASSERT_NO_FATAL_FAILURE(CloseDialog(c.altKey));
    held.Release();
    EXPECT_TRUE(saver.IsRunning()) << "the saver ended with " << *saver.Outcome();
    TapKey(X(), XK_Escape);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

INSTANTIATE_TEST_SUITE_P(DialogTest, AltKeyTest, ::testing::ValuesIn(kAltCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "記録" as a user without root's power over permissions, on a settings file and
// folder with the modes of the case: a write-protected file stays as it is; a
// writable one is saved, in place where the folder allows no new file, and keeps
// its mode. A save that fails says so in one line naming the file and the reason.
struct ProtectionCase {
    const char* name;
    fs::perms fileMode;
    fs::perms folderMode;
    bool saved;
    bool sameInode;
};
void PrintTo(const ProtectionCase& c, std::ostream* out) { *out << c.name; }

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read;
constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kOpenFolder = fs::perms::owner_all;
constexpr fs::perms kClosedFolder = fs::perms::owner_read | fs::perms::owner_exec;

const ProtectionCase kProtections[] = {
    {"ReadOnlyFileStaysAsItIs", kReadOnly, kOpenFolder, false, true},
    {"ReadOnlyFileInReadOnlyFolder", kReadOnly, kClosedFolder, false, true},
    {"WritableFileInReadOnlyFolderIsWrittenInPlace", kOwnerReadWrite, kClosedFolder, true, true},
    {"WritableFileKeepsItsMode", kOwnerReadWrite | fs::perms::group_read, kOpenFolder, true, false},
};

class SettingsProtectionTest : public DialogTest,
                               public ::testing::WithParamInterface<ProtectionCase> {};

// The user the program runs as: as root, nobody, through setpriv; else the test's own.
constexpr uid_t kNobody = 65534;

TEST_P(SettingsProtectionTest, SaveRespectsThePermissions) {
    const ProtectionCase& c = GetParam();
    // The saver reads the flags 5, 6 and 7 as off, so a save writes -1 for each.
    const std::string oldText = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n1\r\n9\r\n10\r\n11\r\n";
    const std::string savedText = "1\r\n2\r\n3\r\n4\r\n-1\r\n-1\r\n-1\r\n1\r\n9\r\n10\r\n11\r\n";
    Launcher().WriteSettingsText(oldText);
    const fs::path file = Launcher().SettingsPath(), folder = file.parent_path();
    LaunchOptions launch;
    if (::geteuid() == 0) {
        // Everything of the test's folder goes to nobody, who must reach it.
        const fs::path top = Launcher().ConfigHome().parent_path();
        for (const auto& entry : fs::recursive_directory_iterator(top))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
        ASSERT_EQ(::chown(top.c_str(), kNobody, kNobody), 0);
        launch.commandPrefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                "--clear-groups", "--"};
    }
    fs::permissions(file, c.fileMode);
    fs::permissions(folder, c.folderMode);
    // Opened again for the launcher, which removes the folder at the end.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> reopen(
        &folder, [](const fs::path* f) { fs::permissions(*f, kOpenFolder); });
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ChildProcess& saver = Launcher().Start({"/s"}, launch);
    saverWindow_ = WaitForFullScreenWindowOf(saver);
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    ClickAt(ScreenPoint(kSaveButton, 0.5, 0.5));
    // Once the saver has ended, the click before the key has been handled.
    ASSERT_NO_FATAL_FAILURE(CloseDialog());
    TapKey(X(), XK_Escape);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(SettingsFileText(), c.saved ? savedText : oldText);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (c.sameInode) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a file other than the settings file is left in the folder";
    const std::string failure =
        "zenuva: cannot save the settings to " + file.string() + ": Permission denied\n";
    EXPECT_EQ(Launcher().Output().find(failure) != std::string::npos, !c.saved)
        << Launcher().Output();
}

INSTANTIATE_TEST_SUITE_P(DialogTest, SettingsProtectionTest, ::testing::ValuesIn(kProtections),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the dialog uncovers the part of the scene it lay over: the screen shows
// the scene's own picture there again, not what the dialog left behind.
TEST_F(DialogTest, ClosingTheDialogShowsTheSceneWhereItWas) {
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    const Image still = FirstPicture();
    ASSERT_NO_FATAL_FAILURE(ExpectScreen(still, "first-picture"));

    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    const auto dialogArea = [&](const Image& screen) {
        return screen.Crop(dialog_->x, dialog_->y, dialog_->width, dialog_->height);
    };
    EXPECT_TRUE(WaitUntil([&] { return dialogArea(TakeScreenshot(X())) != dialogArea(still); }))
        << "the dialog never showed over the scene";
    ASSERT_NO_FATAL_FAILURE(CloseDialog());

    ExpectScreen(still, "after-dialog");

    TapKey(X(), XK_Escape);
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

}  // namespace
