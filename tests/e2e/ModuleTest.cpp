// The XScreenSaver display module run by hand, as the settings program's preview
// runs it: drawing into a small window of another client and nowhere else,
// following that window's size, and ending on SIGTERM with nothing left behind.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleScene.h"
#include "SaverE2eTest.h"
#include "XClients.h"
#include "XInput.h"

namespace {

// The preview's size in the settings program.
constexpr int kPreviewWidth = 200;
constexpr int kPreviewHeight = 150;
constexpr int kPreviewLeft = 100;
constexpr int kPreviewTop = 80;

// Every tick a sea step and a firefly drawing; the swimmer stays at its start
// for the 100 ticks of the slowest speed.
const std::vector<std::string> kBusyScene = {"--sea-period",      "1",   "--glow-period", "1",
                                             "--fireflies",       "500", "--swimmers",    "1",
                                             "--swimmer1-period", "100"};

// A window of another client where the settings program's preview would be.
TestWindowOptions PreviewWindow() {
    TestWindowOptions options;
    options.mapped = true;
    options.x = kPreviewLeft;
    options.y = kPreviewTop;
    options.width = kPreviewWidth;
    options.height = kPreviewHeight;
    return options;
}

std::string HexId(Window id) {
    std::ostringstream text;
    text << "0x" << std::hex << id;
    return text.str();
}

// The System V shared-memory segments the process has attached: in its memory
// map, each shows as /SYSV<key> with the segment id as its inode.
std::set<std::string> AttachedSegments(pid_t pid) {
    std::set<std::string> ids;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/SYSV") == std::string::npos) continue;
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode;
        fields >> range >> permissions >> offset >> device >> inode;
        ids.insert(inode);
    }
    return ids;
}

// The ids of the segments that exist on the system.
std::set<std::string> ExistingSegments() {
    std::set<std::string> ids;
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string key, id;
        fields >> key >> id;
        ids.insert(id);
    }
    return ids;
}

class ModuleTest : public SaverE2eTest {
  protected:
    ChildProcess& StartModuleIn(Window window) {
        std::vector<std::string> command = {ZenuvaModuleBinary(), "--window-id", HexId(window)};
        command.insert(command.end(), kBusyScene.begin(), kBusyScene.end());
        return Launcher().StartProgram(command);
    }
    // Waits until the preview's part of the screen shows the scene with the
    // swimmer at its start; the reading of the last try, for a failure message.
    bool WaitForPreviewScene(SceneReading& reading) {
        Image part;
        const bool shown = WaitUntil([&] {
            part = TakeScreenshot(X(), kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight);
            reading = ReadScene(part, kPreviewWidth / 5, kPreviewHeight / 5);
            return ShowsScene(part, reading);
        });
        if (!shown) reading.artifact = SaveArtifact(part, "window");
        return shown;
    }
    // On a desktop at 200 % the module draws the scene of half the window's size,
    // each of its pixels two by two, as the saver does full screen.
    void ExpectSceneAtDoubleScale() {
        constexpr int kDoubleDotsPerInch = 192, kScale = 2;
        X().SetDotsPerInch(kDoubleDotsPerInch);
        TestWindow preview(X(), PreviewWindow());
        Launcher().WriteSettings(StillSceneSettings());
        ChildProcess& module =
            Launcher().StartProgram({ZenuvaModuleBinary(), "--window-id", HexId(preview.Id())});
        const Image expected =
            FirstPictureOn({kPreviewWidth / kScale, kPreviewHeight / kScale}).Enlarged(kScale);
        Image shot;
        EXPECT_TRUE(WaitUntil([&] {
            shot = TakeScreenshot(X(), kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight);
            return shot == expected;
        })) << DescribeDifferences(shot, expected)
            << "\nsaved as " << SaveArtifact(shot, "window");
        EXPECT_EQ(module.Stop(SIGTERM, 5s), ExitStatus::Code(0));
        X().ClearResources();
    }
};

TEST_F(ModuleTest, DrawsTheSceneIntoAPreviewSizedWindowAndNowhereElse) {
    TestWindow preview(X(), PreviewWindow());
    const Image before = TakeScreenshot(X());
    MapWatcher mapped(DisplayName());

    ChildProcess& module = StartModuleIn(preview.Id());
    SceneReading reading;
    EXPECT_TRUE(WaitForPreviewScene(reading)) << reading.Describe();

    // Around the window, the screen is as it was.
    Image outside = TakeScreenshot(X());
    Image expected = before;
    outside.Fill(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight, 0);
    expected.Fill(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight, 0);
    EXPECT_EQ(DescribeDifferences(outside, expected), "") << SaveArtifact(outside, "outside");
    EXPECT_TRUE(mapped.Mapped().empty()) << "the module mapped a window of its own";
    EXPECT_EQ(module.Stop(SIGTERM, 5s), ExitStatus::Code(0));
}

// A guest in another program's window: one connection to the display, and the
// keyboard and the pointer left for any other client to grab.
TEST_F(ModuleTest, HoldsOneConnectionAndGrabsNothing) {
    TestWindow preview(X(), PreviewWindow());
    ChildProcess& module = StartModuleIn(preview.Id());
    SceneReading reading;
    ASSERT_TRUE(WaitForPreviewScene(reading)) << reading.Describe();
    EXPECT_EQ(ConnectionsOfProcess(DisplayName(), module.Pid()), 1);
    EXPECT_FALSE(KeyboardIsGrabbed(X()));
    EXPECT_FALSE(PointerIsGrabbed(X()));
    EXPECT_EQ(module.Stop(SIGTERM, 5s), ExitStatus::Code(0));
}

TEST_F(ModuleTest, FollowsANewSizeOfItsWindow) {
    TestWindow preview(X(), PreviewWindow());
    ChildProcess& module = StartModuleIn(preview.Id());
    SceneReading reading;
    ASSERT_TRUE(WaitForPreviewScene(reading)) << reading.Describe();

    // Larger: the new part fills with sea and fireflies (the window's white
    // background must not stay), and the swimmer keeps its place.
    constexpr int kWidth = 400, kHeight = 300;
    XResizeWindow(X().Get(), preview.Id(), kWidth, kHeight);
    X().Sync();
    const bool filled = WaitUntil([&] {
        const Image part = TakeScreenshot(X(), kPreviewLeft, kPreviewTop, kWidth, kHeight);
        reading = ReadScene(part, kPreviewWidth / 5, kPreviewHeight / 5);
        const Image added = part.Crop(kPreviewWidth, 0, kWidth - kPreviewWidth, kHeight);
        return ShowsScene(part, reading) && ReadScene(added, kWidth, kHeight).otherPixels > 0;
    });
    EXPECT_TRUE(filled) << reading.Describe();
    EXPECT_EQ(module.Stop(SIGTERM, 5s), ExitStatus::Code(0));
}

TEST_F(ModuleTest, EndsOnSigtermWithNoSharedMemoryLeft) {
    TestWindow preview(X(), PreviewWindow());
    ChildProcess& module = StartModuleIn(preview.Id());
    SceneReading reading;
    ASSERT_TRUE(WaitForPreviewScene(reading)) << reading.Describe();
    const std::set<std::string> segments = AttachedSegments(module.Pid());
    ASSERT_FALSE(segments.empty()) << "the module draws without shared memory on this display";

    EXPECT_EQ(module.Stop(SIGTERM, 5s), ExitStatus::Code(0));
    const bool freed = WaitUntil([&] {
        const std::set<std::string> existing = ExistingSegments();
        for (const std::string& id : segments)
            if (existing.count(id)) return false;
        return true;
    });
    EXPECT_TRUE(freed) << "a shared-memory segment of the module is still there";
}

// A display that cannot share memory with the module (a remote one, or this
// Xvfb without the extension) gets the same picture in plain image requests.
class ModuleWithoutSharedMemoryTest : public ModuleTest {
  protected:
    static void SetUpTestSuite() { StartServer({}, XvfbOptions{.sharedMemory = false}); }
};

TEST_F(ModuleWithoutSharedMemoryTest, DrawsTheSceneIntoItsWindowAllTheSame) {
    TestWindow preview(X(), PreviewWindow());
    ChildProcess& module = StartModuleIn(preview.Id());
    SceneReading reading;
    EXPECT_TRUE(WaitForPreviewScene(reading)) << reading.Describe();
    EXPECT_TRUE(AttachedSegments(module.Pid()).empty());
    EXPECT_EQ(module.Stop(SIGTERM, 5s), ExitStatus::Code(0));
}

TEST_F(ModuleTest, DrawsTheSceneAtTheDesktopsScale) { ExpectSceneAtDoubleScale(); }

TEST_F(ModuleWithoutSharedMemoryTest, DrawsTheSceneAtTheDesktopsScale) {
    ExpectSceneAtDoubleScale();
}

TEST_F(ModuleTest, RefusesToRunWithoutAWindowToDrawIn) {
    MapWatcher mapped(DisplayName());
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{}, "no window to draw in"},
        {{"--window-id", "0x"}, "is not a window id"},
        {{"--window-id", "0x7fffff0"}, "there is no window"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command = {ZenuvaModuleBinary()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(Launcher()
                      .StartProgram(command, {{"XSCREENSAVER_WINDOW", ""}})
                      .WaitForExit(kDefaultWait),
                  ExitStatus::Code(1));
        EXPECT_NE(Launcher().Output().find(c.says), std::string::npos) << Launcher().Output();
    }
    EXPECT_TRUE(mapped.Mapped().empty());
}

}  // namespace
