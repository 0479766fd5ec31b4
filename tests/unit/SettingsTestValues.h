// Shared by the settings file's tests: the settings as one array of values in file
// order, the settings fields filled from it, drive answers, and (FileBytes.h) file
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FileBytes.h"
#include "SettingsFile.h"

using Values = std::array<int32_t, kSettingCount>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

constexpr Values kDefaults = [] {
    Values values{};
    for (size_t i = 0; i < kSettingCount; ++i)
        values[i] = kSettings[i].defaultValue;
    return values;
}();
constexpr Values kSample = {321, 7, 55, 99, -1, 1, -1, 2, 4, 5, 6};

constexpr std::string_view kNameOnC = kSettingsNameOnC;
constexpr std::string_view kNameOnA = kSettingsNameOnA;

// The values of the settings fields, in file order.
inline Values ValuesOf(const SettingsFields& fields) {
    Values values{};
    for (size_t i = 0; i < kSettingCount; ++i)
        values[i] = kSettings[i].ValueIn(fields);
    return values;
}

// The settings fields holding values given in file order.
struct Scene : SettingsFields {
    explicit Scene(const Values& values = kDefaults) {
        for (size_t i = 0; i < kSettingCount; ++i)
            kSettings[i].field(*this) = values[i];
    }

    SettingsFields& Fields() { return *this; }
    Values AsValues() const { return ValuesOf(*this); }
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
