// A saver window built the way the program builds it, on a screen of the test's
// size, with a private settings folder, so that each test starts from a known scene.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "SettingsSandbox.h"
#include "Zenuva1.h"

// The settings file's text for the defaults with the changes made by change.
std::string SettingsTextWith(const std::function<void(SettingsFields&)>& change);

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds Form1 on a screen of the given size; with settings, the settings file
    // holds those bytes first.
    void CreateScene(int32_t width, int32_t height,
                     const std::optional<std::string>& settings = std::nullopt);

    // Surface pixel, as a colour.
    TColor At(int32_t x, int32_t y) const { return Form1->Image1->Canvas().Pixel(x, y); }
    // Pixel of a picture's colour image, frame 0 to 2.
    static TColor PicturePixel(int32_t frame, int32_t x, int32_t y);
    // Whether the whole surface is one colour.
    ::testing::AssertionResult AllPixelsAre(TColor colour) const;
    // Every surface pixel, row by row; and the places where two snapshots differ.
    std::vector<TColor> Snapshot() const;
    void Restore(const std::vector<TColor>& pixels);
    std::vector<std::pair<int32_t, int32_t>> Changed(const std::vector<TColor>& before) const;

    // Finds a seed whose first rand() % 10 + 1 is the wanted value.
    static unsigned SeedGivingFirstDraw(int32_t wanted);

    std::unique_ptr<SettingsSandbox> settings_;
    std::unique_ptr<TApplication> app_;
};
