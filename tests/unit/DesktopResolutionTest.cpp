// Xft.dpi read from the root window's resources as xrdb and the desktops leave
// them: among other lines, with the spacing they use, and what does not count.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DesktopResolution.h"

namespace {

TEST(DesktopResolutionTest, ReadsXftDpiAmongTheResources) {
    const struct {
        std::string resources;
        std::optional<int32_t> dotsPerInch;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 96", 96},                     // no tab, no line end
        {"Xft.dpi:\t120.4\n", 120},              // a fraction rounds
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the last line of a name counts
        {"Xft.dpi:\t192\r\n", 192},
        {"", std::nullopt},
        {"Xft.antialias:\t1\n", std::nullopt},
        {"Xft.dpi:\t\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t192 dpi\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t-96\n", std::nullopt},
        {"Xft.dpi:\t1e300\n", std::nullopt},
        {"MyXft.dpi:\t192\n", std::nullopt},  // another name that ends the same
    };
    for (const auto& c : cases)
        EXPECT_EQ(XftDotsPerInch(c.resources), c.dotsPerInch) << '"' << c.resources << '"';
}

}  // namespace
