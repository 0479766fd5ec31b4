#include "SceneFixture.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "Clock.h"
#include "Screen.h"
#include "SettingsFile.h"
#include "Zenuva2.h"

namespace {
int argc = 1;
char programName[] = "zenuva";
char* argv[] = {programName, nullptr};

std::filesystem::path MakeScratchFolder() {
    std::random_device random;
    for (;;) {
        auto folder =
            std::filesystem::temp_directory_path() / ("zenuva-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) return folder;
    }
}
}  // namespace

void SceneTest::SetUp() {
    scratch_ = MakeScratchFolder();
#ifdef _WIN32
    // The settings live in the user's own folder, which has no test seam: a file
    // found there waits in the scratch folder and is put back afterwards.
    settingsFile_ = LocalSettingsPath(*SettingsFileName(GetDriveTypeA));
    ASSERT_FALSE(settingsFile_.empty());
    if (std::filesystem::exists(settingsFile_)) {
        userSettingsCopy_ = scratch_ / "user-settings";
        std::filesystem::rename(settingsFile_, *userSettingsCopy_);
    }
#else
    setenv("XDG_CONFIG_HOME", scratch_.string().c_str(), 1);
    settingsFile_ = scratch_ / "zenuva" / "ZENUVA.DEF";
#endif
    app_ = std::make_unique<TApplication>(argc, argv);
}

void SceneTest::TearDown() {
    app_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
    Screen->SetSizeForTesting(0, 0);
    SetClockForTesting({});
#ifdef _WIN32
    std::filesystem::remove(settingsFile_);
    if (userSettingsCopy_) std::filesystem::rename(*userSettingsCopy_, settingsFile_);
#endif
    std::filesystem::remove_all(scratch_);
}

void SceneTest::CreateScene(int32_t width, int32_t height,
                            const std::optional<std::string>& settings) {
    if (settings) {
        std::filesystem::create_directories(settingsFile_.parent_path());
        std::ofstream(settingsFile_, std::ios::binary) << *settings;
    }
    Screen->SetSizeForTesting(width, height);
    app_->CreateForm(Form1);
}

TColor SceneTest::PicturePixel(int32_t frame, int32_t x, int32_t y) {
    TImage* pictures[] = {Form1->Image3, Form1->Image5, Form1->Image7};
    return pictures[frame]->Canvas().Pixel(x, y);
}

::testing::AssertionResult SceneTest::AllPixelsAre(TColor colour) const {
    const TCanvas& canvas = Form1->Image1->Canvas();
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != colour)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

unsigned SceneTest::SeedGivingFirstDraw(int32_t wanted) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 10 + 1 == wanted) return seed;
    }
}

std::vector<TColor> SceneTest::Snapshot() const {
    const TCanvas& canvas = Form1->Image1->Canvas();
    std::vector<TColor> pixels;
    pixels.reserve(static_cast<size_t>(canvas.Width()) * canvas.Height());
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

void SceneTest::Restore(const std::vector<TColor>& pixels) {
    TCanvas& canvas = Form1->Image1->Canvas();
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            canvas.SetPixel(x, y, pixels[static_cast<size_t>(y) * canvas.Width() + x]);
}

std::vector<std::pair<int32_t, int32_t>> SceneTest::Changed(
    const std::vector<TColor>& before) const {
    const TCanvas& canvas = Form1->Image1->Canvas();
    std::vector<std::pair<int32_t, int32_t>> changed;
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != before[static_cast<size_t>(y) * canvas.Width() + x])
                changed.emplace_back(x, y);
    return changed;
}
