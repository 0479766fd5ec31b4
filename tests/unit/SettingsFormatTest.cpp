// Tests of the settings file's text on every system: how the text turns into the
// eleven fields, the exact bytes written, and the drive rule that names the file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "SettingsFile.h"
#include "SettingsTestValues.h"

namespace {

using namespace std::string_view_literals;

// Checks the settings text in both directions, then the rule that names the file. ParseSettings
// writes into a Scene that starts from kDefaults, and its fields come back as one array in file
// order; the formatting test fills a Scene from such an array and compares the exact bytes. A
// round trip joins the two, and the last test feeds made-up drive answers to SettingsFileName.
Values Parsed(std::string_view text) {
    Scene scene;
    ParseSettings(text, scene.Fields());
    return scene.AsValues();
}

TEST(ParseSettingsTest, TextToFields) {
    struct Case {
        const char* name;
        // A view carries its own length, which the zero byte row needs: without the sv suffix the
        // literal would be cut at its zero and pass as a mere short text.
        std::string_view text;
        Values expected;
    };
    const Case cases[] = {
        {"CR LF lines", "321\r\n7\r\n55\r\n99\r\n-1\r\n1\r\n-1\r\n2\r\n4\r\n5\r\n6\r\n", kSample},
        {"LF lines", "321\n7\n55\n99\n-1\n1\n-1\n2\n4\n5\n6\n", kSample},
        {"one line, spaces and tabs", "321 7\t55  99 -1\t\t1 -1 2 4 5 6", kSample},
        {"blank lines and other white space",
         "\r\n\r\n  321\r\n\n\v7\f55\r\r99\n\n\n-1 1\n-1\t2\n4\n\n5\n6", kSample},
        {"leading plus and zeros", "+321 +007 055 99 -1 +1 -01 2 4 5 6", kSample},
        {"values after the eleventh are ignored", "321 7 55 99 -1 1 -1 2 4 5 6 77 88 x", kSample},
        {"ends after line 9",
         "321\r\n7\r\n55\r\n99\r\n-1\r\n1\r\n-1\r\n2\r\n4\r\n",
         {321, 7, 55, 99, -1, 1, -1, 2, 4, 4, 4}},
        {"fraction on line 10",
         "321\r\n7\r\n55\r\n99\r\n-1\r\n1\r\n-1\r\n2\r\n4\r\n12.5\r\n6\r\n",
         {321, 7, 55, 99, -1, 1, -1, 2, 4, 12, 12}},
        // LastSwimmer receives the repeated 55 too, and is held at its limit.
        {"garbage on line 4",
         "321\r\n7\r\n55\r\nx99\r\n-1\r\n1\r\n-1\r\n2\r\n4\r\n5\r\n6\r\n",
         {321, 7, 55, 55, 55, 55, 55, 2, 55, 55, 55}},
        {"sign without digits on line 3", "321 7 - 55 99", {321, 7, 7, 7, 7, 7, 7, 2, 7, 7, 7}},
        {"number run into text", "12abc 5 6", {12, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12}},
        {"zero byte stops the reading",
         "321\0 7 55"sv,
         {321, 321, 321, 321, 321, 321, 321, 2, 321, 321, 321}},
        {"empty text keeps every field", "", kDefaults},
        {"white space only keeps every field", " \r\n\t\r\n", kDefaults},
        {"garbage first line keeps every field", "abc\r\n7\r\n55\r\n", kDefaults},
        {"fraction without digits first keeps every field", ".5 7 55", kDefaults},
        {"sign alone first keeps every field", "-\r\n7\r\n55\r\n", kDefaults},
        {"int32 limits exactly",
         "1 2147483647 -2147483648 3 4 5 6 0 7 8 9",
         {1, kMax, kMin, 3, 4, 5, 6, 0, 7, 8, 9}},
        {"beyond int32 saturates",
         "1 2147483648 -2147483649 99999999999999999999999 -99999999999999999999999 5 6 0 7 8 9",
         {1, kMax, kMin, kMax, kMin, 5, 6, 0, 7, 8, 9}},
        {"limits: FireflyCount and LastSwimmer held",
         "9999 10 100 170 1 1 1 7 10 10 10",
         {500, 10, 100, 170, 1, 1, 1, 2, 10, 10, 10}},
        {"limits: values at the limits stay",
         "500 10 100 170 1 1 1 2 10 10 10",
         {500, 10, 100, 170, 1, 1, 1, 2, 10, 10, 10}},
        {"limits: negatives stay",
         "-5 10 100 170 1 1 1 -5 10 10 10",
         {-5, 10, 100, 170, 1, 1, 1, -5, 10, 10, 10}},
        {"limits: a saturated first value is held",
         "99999999999",
         {500, kMax, kMax, kMax, kMax, kMax, kMax, 2, kMax, kMax, kMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parsed(c.text), c.expected);
    }
}

TEST(FormatSettingsTest, ElevenCrLfLinesInFileOrder) {
    struct Case {
        const char* name;
        Values values;
        std::string_view expected;
    };
    const Case cases[] = {
        {"defaults", kDefaults,
         "200\r\n10\r\n100\r\n170\r\n1\r\n1\r\n1\r\n0\r\n10\r\n10\r\n10\r\n"},
        {"flags off and negatives", kSample,
         "321\r\n7\r\n55\r\n99\r\n-1\r\n1\r\n-1\r\n2\r\n4\r\n5\r\n6\r\n"},
        {"int32 extremes",
         {0, kMin, kMax, 0, 0, 0, 0, 0, 0, 0, 0},
         "0\r\n-2147483648\r\n2147483647\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filling the Scene straight from the array keeps ParseSettings out of this test, so a
        // failure here points at the formatting.
        Scene scene(c.values);
        EXPECT_EQ(FormatSettings(scene.Fields()), c.expected);
    }
}

TEST(ParseSettingsTest, FormattedTextRoundTrips) {
    for (const Values& values : kRoundTrips) {
        Scene saved(values);
        // Starting from 42 gives the kDefaults row its worth: a parse that did nothing would leave
        // 42 where 200 is expected. Rows must stay within the limits, since 501 in the first field
        // would come back as 500.
        Scene loaded(kStartValues);
        ParseSettings(FormatSettings(saved.Fields()), loaded.Fields());
        EXPECT_EQ(loaded.AsValues(), values);
    }
}

TEST(DriveRuleTest, DriveTypesChooseTheName) {
    struct Case {
        const char* name;
        uint32_t driveA, driveC;
        std::optional<std::string_view> expected;
    };
    // A fixed A: wins whatever C: is. A removable A: hands over to C:, but only to a fixed one.
    // The other answers for A:, the undefined 99 among them, give no name even beside a fixed C:.
    const Case cases[] = {
        {"A removable, C fixed", DRIVE_REMOVABLE, DRIVE_FIXED, kNameOnC},
        {"A removable, C remote", DRIVE_REMOVABLE, DRIVE_REMOTE, std::nullopt},
        {"A removable, C missing", DRIVE_REMOVABLE, DRIVE_NO_ROOT_DIR, std::nullopt},
        {"A removable, C removable", DRIVE_REMOVABLE, DRIVE_REMOVABLE, std::nullopt},
        {"A fixed, C fixed", DRIVE_FIXED, DRIVE_FIXED, kNameOnA},
        {"A fixed, C missing", DRIVE_FIXED, DRIVE_NO_ROOT_DIR, kNameOnA},
        {"A fixed, C CD-ROM", DRIVE_FIXED, DRIVE_CDROM, kNameOnA},
        {"A missing, C fixed", DRIVE_NO_ROOT_DIR, DRIVE_FIXED, std::nullopt},
        {"A unknown, C fixed", DRIVE_UNKNOWN, DRIVE_FIXED, std::nullopt},
        {"A remote, C fixed", DRIVE_REMOTE, DRIVE_FIXED, std::nullopt},
        {"A CD-ROM, C fixed", DRIVE_CDROM, DRIVE_FIXED, std::nullopt},
        {"A RAM disk, C fixed", DRIVE_RAMDISK, DRIVE_FIXED, std::nullopt},
        {"A out of range, C fixed", 99, DRIVE_FIXED, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = c.expected ? std::optional<std::string>(*c.expected) : std::nullopt;
        EXPECT_EQ(SettingsFileName(Drives(c.driveA, c.driveC)), expected);
    }
    // A default-made query has no drive answers behind it and must yield no name either.
    EXPECT_EQ(SettingsFileName(DriveTypeQuery{}), std::nullopt);
}

}  // namespace
