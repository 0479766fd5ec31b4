// The same picture whatever way it takes to the screen: through memory shared
// with the X server, through the toolkit when the environment asks for it, on a
// server without the MIT-SHM extension, on a 16-bit screen, and enlarged on a
// desktop at 200 % both through shared memory and through the toolkit. The saver runs
// with its calendar clock held still, so that every run draws the same frames in
// the same order; the frames of a run through shared memory are the reference.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SaverE2eTest.h"

namespace {

constexpr int32_t kNever = 100000;
constexpr int32_t kMovePeriod = 24;  // moves at ticks 25, 49, 73, 97, ...
constexpr int32_t kSeaPeriod = 60;   // a sea step and a re-scatter at tick 60
// Frames the scene holds for 23 ticks or more (1.4 s) are compared; every other
// frame lasts 13 ticks (0.8 s) at most. Only a long one is sure to be caught by
// every run's screenshots on a busy machine, and told apart from a short one.
constexpr auto kLongHeld = 1100ms;
// The first frame, the one after the first moves, and the one after the third
// moves, which follows the sea step, its repaint and a re-scatter.
constexpr size_t kFramesCompared = 3;
constexpr auto kRecordingTimeout = 30s;

SaverSettings Scene() {
    SaverSettings s{.FireflyCount = 100,
                    .GlowPeriod = kNever,
                    .SpawnPeriod = kSeaPeriod,
                    .SeaPeriod = kSeaPeriod,
                    .GlowOn = -1,  // fireflies drawn at the re-scatter and the sea step only
                    .SpawnOn = 1,
                    .SeaCycleOn = 1,
                    .LastSwimmer = 2};
    for (int32_t& period : s.MovePeriod)
        period = kMovePeriod;
    return s;
}

// The screen as a 16-bit screen holds it: 5 bits of red, 6 of green, 5 of blue.
Image To565(const Image& image) {
    Image out = image;
    for (uint32_t& p : out.pixels)
        p = (p >> 19 & 0x1F) << 11 | (p >> 10 & 0x3F) << 5 | (p >> 3 & 0x1F);
    return out;
}

// Whether the program holds a segment of shared memory of the given size that
// the X server has attached too (the kernel's table of System V segments).
bool SharesMemoryWithTheServer(pid_t program, size_t bytes) {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, perms = 0, creator = 0, lastUser = 0, attached = 0;
        size_t size = 0;
        fields >> key >> id >> perms >> size >> creator >> lastUser >> attached;
        if (creator == program && size == bytes && attached >= 2) return true;
    }
    return false;
}

const auto kAsItIs = [](const Image& image) { return image; };

// The screen of a desktop at 200 % as the scene at 100 %: each square of two by
// two pixels one pixel, and nothing where a square is not of one colour.
const auto kHalved = [](const Image& image) { return image.Shrunk(2); };

// Xft.dpi of a desktop at 200 %, as GNOME and KDE set it.
constexpr int kDoubleDotsPerInch = 192;

// One way to the screen other than the reference's.
struct PathCase {
    const char* name;
    std::optional<XvfbOptions> server;                      // none: the reference's own server
    bool forceToolkit = false;                              // ZENUVA_NO_SHM set
    std::function<Image(const Image&)> seen = kAsItIs;      // what of a screenshot is compared
    std::function<Image(const Image&)> expected = kAsItIs;  // ... with what of a reference frame
    int scale = 1;              // the own server's desktop scale, its screen that much larger
    bool sharedMemory = false;  // draws through memory shared with the server
};

void PrintTo(const PathCase& path, std::ostream* out) { *out << path.name; }

class PicturePathTest : public SaverE2eTest, public ::testing::WithParamInterface<PathCase> {
  protected:
    static void TearDownTestSuite() {
        reference_.reset();
        SaverE2eTest::TearDownTestSuite();
    }

    static size_t SurfaceBytes(ScreenSize size) {
        return size_t{4} * static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    }

    // Starts the saver on the scene with the clock held still, and waits for its window.
    static ChildProcess& StartScene(ZenuvaLauncher& launcher, XSession& x) {
        launcher.WriteSettings(Scene());
        launcher.SetEnvironment("LD_PRELOAD", ZENUVA_FROZEN_CLOCK);
        ChildProcess& saver = launcher.Start({"/s"});
        EXPECT_TRUE(WaitUntil([&] {
            for (const WindowInfo& w : ListWindows(x))
                if (IsFullScreen(w, x)) return true;
            return !saver.IsRunning();
        })) << "no full-screen window";
        return saver;
    }

    // The long-held frames of a run through shared memory on the suite's server,
    // recorded once.
    const std::vector<Image>& Reference() {
        if (reference_) return *reference_;
        reference_ = std::make_unique<std::vector<Image>>();
        ZenuvaLauncher launcher(DisplayName());
        ChildProcess& saver = StartScene(launcher, X());
        EXPECT_TRUE(SharesMemoryWithTheServer(saver.Pid(), SurfaceBytes(Screen())))
            << "the saver does not draw through memory shared with the server";

        Image held = TakeScreenshot(X());
        auto since = std::chrono::steady_clock::now();
        bool taken = false;
        WaitUntil(
            [&] {
                const Image shot = TakeScreenshot(X());
                const auto now = std::chrono::steady_clock::now();
                if (shot != held) {
                    held = shot;
                    since = now;
                    taken = false;
                } else if (!taken && now - since >= kLongHeld) {
                    reference_->push_back(held);
                    taken = true;
                }
                return reference_->size() == kFramesCompared;
            },
            kRecordingTimeout);
        EXPECT_TRUE(saver.IsRunning());
        saver.Stop(SIGTERM, kDefaultWait);
        EXPECT_EQ(reference_->size(), kFramesCompared) << "the scene never held still long enough";

        // The first frame is known: three swimmers at their starting places on black.
        if (!reference_->empty()) {
            const int w = Screen().width, h = Screen().height;
            Image first(w, h);
            first.DrawSprite(LoadSprite("raised"), w / 5, h / 5);
            first.DrawSprite(LoadSprite("spread"), w / 2, h / 2);
            first.DrawSprite(LoadSprite("lowered"), w * 5 / 7, h * 5 / 7);
            EXPECT_EQ(DescribeDifferences(reference_->front(), first), "")
                << "screen saved as " << SaveArtifact(reference_->front(), "reference-first");
        }
        return *reference_;
    }

  private:
    static inline std::unique_ptr<std::vector<Image>> reference_;
};

// The scene on the case's server and path shows every reference frame in turn.
TEST_P(PicturePathTest, ShowsTheSameFramesAsSharedMemory) {
    const PathCase& path = GetParam();
    const std::vector<Image>& reference = Reference();
    ASSERT_EQ(reference.size(), kFramesCompared);

    const ScreenSize screen{Screen().width * path.scale, Screen().height * path.scale};
    std::unique_ptr<XvfbServer> ownServer;
    if (path.server) ownServer = std::make_unique<XvfbServer>(screen, *path.server);
    const std::string display = ownServer ? ownServer->DisplayName() : DisplayName();
    XSession x(display);
    if (path.scale > 1) x.SetDotsPerInch(kDoubleDotsPerInch);
    ZenuvaLauncher launcher(display);
    if (path.forceToolkit) launcher.SetEnvironment("ZENUVA_NO_SHM", "1");

    ChildProcess& saver = StartScene(launcher, x);
    EXPECT_EQ(SharesMemoryWithTheServer(saver.Pid(), SurfaceBytes(screen)), path.sharedMemory)
        << "whether the saver draws through shared memory";
    for (size_t i = 0; i < reference.size(); ++i) {
        const Image expected = path.expected(reference[i]);
        Image shot;
        const bool shown = WaitUntil(
            [&] { return (shot = path.seen(TakeScreenshot(x))) == expected; }, kRecordingTimeout);
        ASSERT_TRUE(shown) << "frame " << i << " never shown; the last screen: "
                           << DescribeDifferences(shot, expected) << "\nsaved as "
                           << SaveArtifact(shot, "frame-" + std::to_string(i));
    }
    EXPECT_TRUE(saver.IsRunning()) << launcher.Output();
    saver.Stop(SIGTERM, kDefaultWait);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PicturePathTest,
    ::testing::Values(PathCase{"ToolkitForced", std::nullopt, true},
                      PathCase{"ServerWithoutSharedMemory", XvfbOptions{.sharedMemory = false}},
                      PathCase{"SixteenBitScreen", XvfbOptions{.depth = 16}, false, To565, To565},
                      PathCase{"DoubleScaleShared", XvfbOptions{}, false, kHalved, kAsItIs, 2,
                               true},
                      PathCase{"DoubleScaleToolkit", XvfbOptions{}, true, kHalved, kAsItIs, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
