// The saver on scaled Wayland outputs, as laptops run their desktops at 150 or
// 200 % and sit beside a monitor at 100 %: headless sway with outputs at scale 2,
// 1.5, and 1 beside 2 in either order, the dialog at scale 2, and an output
// whose scale changes while the saver runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SaverE2eTest.h"
#include "SwaySession.h"
#include "ZenuvaLauncher.h"

namespace {

constexpr uint32_t kBackground = 0x3080c0;
constexpr ScreenSize kFullHd{1920, 1080};
// How long a saver that must keep running is watched after a movement.
constexpr auto kRunsOnWait = std::chrono::milliseconds(500);

struct ScaledDesktop {
    const char* name;
    std::vector<ScreenSize> outputs;
    std::vector<double> scales;
};
void PrintTo(const ScaledDesktop& desktop, std::ostream* out) { *out << desktop.name; }

// The picture the scene's pixel becomes on an output at this scale: the
// compositor is told the buffer's scale, the output's own rounded up.
int BufferScale(double scale) { return static_cast<int>(std::ceil(scale)); }

// The smallest box holding every pixel that is not black; empty on a black image.
Box InkedBox(const Image& image) {
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Pixel(x, y) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// A scene that holds still in the session's settings: the swimmer stays where
// it starts.
void WriteStillScene(SwaySession& sway) {
    const std::filesystem::path settings = sway.Home().Path() / "config" / "zenuva";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "ZENUVA.DEF", std::ios::binary) << SettingsText(StillSceneSettings());
    UserHome::HandToUser(settings);
}

// Where the saver's stdout and stderr go, beside the session's home.
std::filesystem::path SaverLog(SwaySession& sway) {
    return sway.Home().Path().parent_path() / "zenuva.log";
}

std::string ReadLog(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the saver on the first output and waits for its window; the pointer's
// arrival where the window is lets the headless output show it.
ChildProcess& StartSaverOnFirstOutput(SwaySession& sway) {
    EXPECT_TRUE(sway.MovePointer(300, 300));
    ChildProcess& saver = sway.Start({ZenuvaBinary(), "/s"}, {}, SaverLog(sway).string());
    EXPECT_TRUE(WaitUntil([&] { return !saver.IsRunning() || !sway.Windows().empty(); }));
    EXPECT_TRUE(sway.MovePointer(301, 301));
    return saver;
}

class WaylandScaleTest : public ::testing::TestWithParam<ScaledDesktop> {
  protected:
    void SetUp() override {
        SwayOptions options;
        options.outputs = GetParam().outputs;
        options.scales = GetParam().scales;
        options.background = kBackground;
        sway_ = std::make_unique<SwaySession>(options);
        outputFile_ = SaverLog(*sway_);
        WriteStillScene(*sway_);
    }

    std::string Output() const { return ReadLog(outputFile_); }

    std::unique_ptr<SwaySession> sway_;
    std::filesystem::path outputFile_;
};

// Every output covered, whatever its scale: no pixel of the background shows.
// The scene fills the first output, its swimmer at a fifth of the output's width
// and height and each of its pixels an s x s square; a key ends the saver.
TEST_P(WaylandScaleTest, EveryOutputIsCoveredAndTheSceneFillsItsOutputAtItsScale) {
    const ScaledDesktop& desktop = GetParam();
    const SwayOutput scene = sway_->Outputs()[0];
    // The pointer waits on the last output and comes to the scene once the
    // windows are there: the headless outputs show a new window only once
    // something else changes on them.
    const SwayOutput& last = sway_->Outputs().back();
    ASSERT_TRUE(sway_->MovePointer(last.area.right - 10, last.area.bottom - 10));
    ChildProcess& saver = sway_->Start({ZenuvaBinary(), "/s"}, {}, outputFile_.string());
    ASSERT_TRUE(WaitUntil([&] {
        return !saver.IsRunning() || sway_->Windows().size() == desktop.outputs.size();
    })) << Output();
    ASSERT_TRUE(saver.IsRunning()) << Output();
    ASSERT_TRUE(sway_->MovePointer(scene.area.left + 5, scene.area.top + 5));

    for (const SwayOutput& output : sway_->Outputs()) {
        Image shot;
        EXPECT_TRUE(WaitUntil([&] {
            shot = sway_->Capture(output.name);
            return shot.Count(kBackground) == 0;
        })) << output.name
            << ": " << shot.Count(kBackground) << " pixels of the background show";
    }

    const double scale = desktop.scales.empty() ? 1.0 : desktop.scales[0];
    const ScreenSize device = desktop.outputs[0];
    const Image raised = LoadSprite("raised");
    const int left = device.width / 5, top = device.height / 5;
    Image shot;
    Box swimmer;
    const Box within{left, top, left + static_cast<int>(std::lround(raised.width * scale)) + 1,
                     top + static_cast<int>(std::lround(raised.height * scale)) + 1};
    EXPECT_TRUE(WaitUntil([&] {
        shot = sway_->Capture(scene.name);
        swimmer = InkedBox(shot);
        return swimmer.left >= within.left - 1 && swimmer.top >= within.top - 1 &&
               swimmer.right <= within.right && swimmer.bottom <= within.bottom &&
               swimmer.right > swimmer.left;
    })) << "the swimmer is at ("
        << swimmer.left << "," << swimmer.top << ")-(" << swimmer.right << "," << swimmer.bottom
        << "), not within (" << within.left << "," << within.top << ")-(" << within.right << ","
        << within.bottom << ")";
    // At a whole scale the compositor shows the buffer as it is: the picture
    // enlarged, each pixel a square, nothing smoothed.
    if (scale == BufferScale(scale)) {
        const Image expected = raised.Enlarged(BufferScale(scale));
        EXPECT_EQ(shot.Crop(left, top, expected.width, expected.height), expected)
            << "the swimmer is not the picture enlarged " << scale << " times";
    }

    EXPECT_TRUE(sway_->SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(Output(), "");
}

// At scale 2 each scene pixel is two device pixels wide: a movement of one
// device pixel that stays in the recorded pixel's column (its row changing)
// keeps the saver running; one that leaves both the column and the row ends it.
TEST(WaylandScaledPointerTest, TheExitRuleCountsScenePixels) {
    SwayOptions options;
    options.outputs = {kFullHd};
    options.scales = {2};
    SwaySession sway(options);
    ChildProcess& saver = StartSaverOnFirstOutput(sway);
    ASSERT_TRUE(saver.IsRunning()) << ReadLog(SaverLog(sway));
    const auto stillRunning = [&] {
        return !WaitUntil([&] { return !saver.IsRunning(); }, kRunsOnWait);
    };
    // The first movement records the pixel (400, 200).
    ASSERT_TRUE(sway.MovePointer(400, 200));
    ASSERT_TRUE(stillRunning());
    // One device pixel right of (400, 200) is still column 400; the row changes.
    ASSERT_TRUE(sway.MovePointer(400.5, 250.5));
    EXPECT_TRUE(stillRunning()) << "a movement within the recorded column ended it";
    ASSERT_TRUE(sway.MovePointer(401.5, 251.5));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// The dialog on an output at scale 2 is drawn at the output's scale: its text
// and edges have detail finer than a logical pixel. The output enlarges a buffer
// without smoothing, so a dialog drawn at 1x would show as squares of 2 x 2.
TEST(WaylandScaledDialogTest, TheDialogIsDrawnAtTheOutputsScale) {
    constexpr int kScale = 2;
    SwayOptions options;
    options.outputs = {kFullHd};
    options.scales = {kScale};
    SwaySession sway(options);
    const SwayOutput output = sway.Outputs()[0];
    ASSERT_EQ(
        sway.Run({"/usr/bin/swaymsg", "output", output.name, "scale_filter", "nearest"}).status,
        ExitStatus::Code(0));
    ChildProcess& saver = StartSaverOnFirstOutput(sway);
    ASSERT_TRUE(sway.SendKey("Alt_L"));
    const std::optional<SwayWindow> dialog = sway.SettledWindow("設定です", saver);
    ASSERT_TRUE(dialog) << ReadLog(SaverLog(sway));

    const Box& area = dialog->content;
    Image shot;
    EXPECT_TRUE(WaitUntil([&] {
        shot = sway.Capture(output.name)
                   .Crop((area.left - output.area.left) * kScale,
                         (area.top - output.area.top) * kScale, (area.right - area.left) * kScale,
                         (area.bottom - area.top) * kScale);
        // Something drawn, and not every square of 2 x 2 of one colour.
        return shot.Count(0x000000) < shot.width * shot.height && shot.Shrunk(kScale).width == 0;
    })) << "the dialog is a picture at 1x enlarged, or not drawn";
    ASSERT_TRUE(sway.SendKey("Alt_L"));
    EXPECT_TRUE(sway.SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
}

// An output whose scale changes while the saver runs: the scene is laid out
// again at the output's new logical size, in the sea's shade of the moment
// (the first picture is on black) to the output's edges, the swimmer where it
// was in the scene's pixels and now twice as large; no pixel of the background
// shows.
TEST(WaylandScaleChangeTest, TheSceneFollowsANewScaleOfItsOutput) {
    SwayOptions options;
    options.outputs = {kFullHd};
    options.background = kBackground;
    SwaySession sway(options);
    WriteStillScene(sway);
    const SwayOutput output = sway.Outputs()[0];
    ChildProcess& saver = StartSaverOnFirstOutput(sway);
    const Image raised = LoadSprite("raised");
    const int left = kFullHd.width / 5, top = kFullHd.height / 5;
    ASSERT_TRUE(WaitUntil([&] {
        return sway.Capture(output.name).Crop(left, top, raised.width, raised.height) == raised;
    })) << "the first picture never showed";

    constexpr int kNewScale = 2;
    constexpr uint32_t kSeaAtStart = 0x00000A;
    ASSERT_EQ(
        sway.Run({"/usr/bin/swaymsg", "output", output.name, "scale", std::to_string(kNewScale)})
            .status,
        ExitStatus::Code(0));
    // The swimmer over the sea: its black background lets the sea show through.
    Image expected(raised.width * kNewScale, raised.height * kNewScale, kSeaAtStart);
    expected.DrawSprite(raised.Enlarged(kNewScale), 0, 0);
    Image shot;
    const int seaAtLeast = kFullHd.width * kFullHd.height - expected.width * expected.height;
    EXPECT_TRUE(WaitUntil([&] {
        shot = sway.Capture(output.name);
        return shot.Count(kBackground) == 0 && shot.Count(kSeaAtStart) >= seaAtLeast &&
               shot.Crop(left * kNewScale, top * kNewScale, expected.width, expected.height) ==
                   expected;
    })) << shot.Count(kBackground)
        << " pixels of the background show, " << shot.Count(kSeaAtStart) << " of the sea (at least "
        << seaAtLeast << " expected); the swimmer's place: "
        << DescribeDifferences(
               shot.Crop(left * kNewScale, top * kNewScale, expected.width, expected.height),
               expected);
    ASSERT_TRUE(saver.IsRunning());
    EXPECT_TRUE(sway.SendKey("q"));
    EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0));
    EXPECT_EQ(ReadLog(SaverLog(sway)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WaylandScaleTest,
    ::testing::Values(ScaledDesktop{"one output at scale 2", {kFullHd}, {2}},
                      ScaledDesktop{"one output at scale 1.5", {kFullHd}, {1.5}},
                      ScaledDesktop{"scale 1 beside scale 2", {kFullHd, kFullHd}, {1, 2}},
                      ScaledDesktop{"scale 2 beside scale 1", {kFullHd, kFullHd}, {2, 1}}),
    [](const ::testing::TestParamInfo<ScaledDesktop>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
