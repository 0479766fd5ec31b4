// Shared by the settings file's tests: the eleven fields as one array of values,
// a scene of fields bound as destinations, drive answers, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include "SettingsFile.h"

using Values = std::array<int32_t, 11>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

constexpr Values kDefaults = {200, 10, 100, 170, 1, 1, 1, 0, 10, 10, 10};
constexpr Values kSample = {321, 7, 55, 99, -1, 1, -1, 2, 4, 5, 6};

constexpr std::string_view kNameOnC = kSettingsNameOnC;
constexpr std::string_view kNameOnA = kSettingsNameOnA;

// The eleven scene fields in file order, bound as destinations.
struct Scene {
    int32_t fireflyCount, glowPeriod, spawnPeriod, seaPeriod, glowOn, spawnOn, seaCycleOn,
        lastSwimmer;
    int32_t movePeriod[3];

    explicit Scene(const Values& v = kDefaults)
        : fireflyCount(v[0]),
          glowPeriod(v[1]),
          spawnPeriod(v[2]),
          seaPeriod(v[3]),
          glowOn(v[4]),
          spawnOn(v[5]),
          seaCycleOn(v[6]),
          lastSwimmer(v[7]),
          movePeriod{v[8], v[9], v[10]} {}

    SettingsFields Fields() {
        return {fireflyCount, glowPeriod, spawnPeriod, seaPeriod, glowOn,
                spawnOn,      seaCycleOn, lastSwimmer, movePeriod};
    }
    Values AsValues() const {
        return {fireflyCount, glowPeriod,  spawnPeriod,   seaPeriod,     glowOn,       spawnOn,
                seaCycleOn,   lastSwimmer, movePeriod[0], movePeriod[1], movePeriod[2]};
    }
};

inline DriveTypeQuery Drives(uint32_t driveA, uint32_t driveC) {
    return [=](const char* root) -> uint32_t {
        const std::string_view r(root);
        if (r == "A:\\") return driveA;
        if (r == "C:\\") return driveC;
        return DRIVE_NO_ROOT_DIR;
    };
}

inline const DriveTypeQuery kNoDrive = Drives(DRIVE_NO_ROOT_DIR, DRIVE_FIXED);
inline const DriveTypeQuery kFixedA = Drives(DRIVE_FIXED, DRIVE_FIXED);

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::set<std::string> Entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Values within the limits; the start values differ from all of them, so a field
// that is not read shows.
inline const Values kRoundTrips[] = {
    kDefaults,
    kSample,
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {500, kMax, kMin, kMax, kMin, kMax, kMin, 2, kMin, kMax, -1},
    {kMin, -10, -100, -170, -1, -1, -1, kMin, -10, -20, -30},
    {1, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11},
};
constexpr Values kStartValues = {42, 42, 42, 42, 42, 42, 42, 1, 42, 42, 42};
