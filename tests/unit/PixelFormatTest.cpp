// The scene's 0x00RRGGBB pixels in the layouts of windows that are not 24-bit RGB:
// a 16-bit 5-6-5 window, a 32-bit window with an alpha channel, a server that
// wants the most significant byte first.
#include <gtest/gtest.h>

#include <vector>

#include "PixelFormat.h"

namespace {

constexpr PixelFormat kRgb565{16, 16, 32, false, 0xF800, 0x07E0, 0x001F};
constexpr PixelFormat kArgb{32, 32, 32, false, 0xFF0000, 0xFF00, 0xFF};
constexpr PixelFormat kRgb{24, 32, 32, false, 0xFF0000, 0xFF00, 0xFF};
constexpr PixelFormat kBgrMsbFirst{24, 32, 32, true, 0xFF, 0xFF00, 0xFF0000};

TEST(PixelFormatTest, ConvertsEachChannelIntoItsMask) {
    const struct {
        PixelFormat format;
        uint32_t rgb;
        uint32_t pixel;
    } cases[] = {
        {kRgb, 0x12AB34, 0x12AB34},
        {kRgb565, 0xFFFFFF, 0xFFFF},
        {kRgb565, 0xFF0000, 0xF800},
        {kRgb565, 0x00FF00, 0x07E0},
        {kRgb565, 0x0000FF, 0x001F},
        {kRgb565, 0x08040A, 0x0821},    // the low bits of each channel go
        {kArgb, 0x000000, 0xFF000000},  // opaque
        {kArgb, 0x0A0B0C, 0xFF0A0B0C},
        {kBgrMsbFirst, 0x112233, 0x332211},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format.Convert(c.rgb), c.pixel) << std::hex << c.rgb;
}

TEST(PixelFormatTest, OnlyTheServersOwnRgbLayoutCountsAsNative) {
    EXPECT_TRUE(kRgb.IsNativeRgb());
    EXPECT_TRUE(kArgb.IsNativeRgb());
    EXPECT_FALSE(kRgb565.IsNativeRgb());
    EXPECT_FALSE(kBgrMsbFirst.IsNativeRgb());
}

TEST(PixelFormatTest, StoresRowsInTheServersByteOrderAndPadding) {
    EXPECT_EQ(kRgb565.RowBytes(3), 8u);  // 6 bytes padded to 32 bits
    EXPECT_EQ(kRgb565.RowBytes(2), 4u);
    EXPECT_EQ(kRgb.RowBytes(3), 12u);

    std::vector<uint8_t> row(8, 0);
    kRgb565.Store(row.data(), 1, 0xF81F);
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0x1F, 0xF8, 0, 0, 0, 0}));
    PixelFormat msbFirst = kRgb565;
    msbFirst.mostSignificantFirst = true;
    msbFirst.Store(row.data(), 0, 0x1234);
    EXPECT_EQ(row[0], 0x12);
    EXPECT_EQ(row[1], 0x34);
}

}  // namespace
