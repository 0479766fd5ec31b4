/*
 * Builds a fresh application for a test and gives it helpers to set up a scene and compare pixels.
 * SetUp makes the settings folder and then the application; CreateScene must run before any helper
 * that reads Form1. Snapshot, Restore and Changed share one row-by-row pixel order, so a snapshot
 * fits only a canvas of the size it was taken from.
 */
#include "SceneFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Clock.h"
#include "Screen.h"
#include "SettingsFile.h"
#include "Zenuva2.h"

namespace {
int argc = 1;
char programName[] = "zenuva";
char* argv[] = {programName, nullptr};
}  // namespace

void SceneTest::SetUp() {
    settings_ = std::make_unique<SettingsSandbox>();
    app_ = std::make_unique<TApplication>(argc, argv);
}

void SceneTest::TearDown() {
    // The application goes while the settings folder still stands. The form pointers are globals
    // that outlast it, so they are cleared by hand.
    app_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
    Screen->SetSize(0, 0);
    SetClockForTesting({});
    settings_.reset();
}

void SceneTest::CreateScene(int32_t width, int32_t height,
                            const std::optional<std::string>& settings) {
    if (settings) {
        const auto& path = settings_->SettingsPath();
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the form is built; binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << *settings;
    }
    Screen->SetSize(width, height);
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

std::string SettingsTextWith(const std::function<void(SettingsFields&)>& change) {
    SettingsFields settings;
    SetDefaults(settings);
    change(settings);
    return FormatSettings(settings);
}

unsigned SceneTest::SeedGivingFirstDraw(int32_t wanted) {
    // Runs until a seed fits, so wanted must lie in 1 to 10: a draw of 23 gives 3 + 1 = 4. The
    // search uses up that draw, so the caller must seed again with the result.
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
    // On a canvas 64 wide, pixel (3, 2) comes from index 2 * 64 + 3 = 131.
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
