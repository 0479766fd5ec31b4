// The saver in a Wayland session: headless sway with two outputs side by side.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "SwaySession.h"

namespace {

// How many pixels of the image have the colour.
int CountColour(const Image& image, uint32_t rgb) {
    int count = 0;
    for (uint32_t pixel : image.pixels)
        count += pixel == rgb;
    return count;
}

// The compositor draws the pointer into the picture: where it stands, the
// background does not show.
TEST(SwaySessionTest, OutputsShowTheBackgroundAndThePointerWhereItIsMoved) {
    const SwayOptions options;
    SwaySession sway(options);
    ASSERT_EQ(sway.Outputs().size(), options.outputs.size());
    // The second output lies right of the first.
    const SwayOutput& right = sway.Outputs()[1];
    EXPECT_EQ(right.area.left, options.outputs[0].width);
    ASSERT_TRUE(sway.MovePointer(right.area.left + 100, 100));

    const Image left = sway.Capture(sway.Outputs()[0].name);
    EXPECT_EQ(left.width, options.outputs[0].width);
    EXPECT_EQ(left.height, options.outputs[0].height);
    EXPECT_EQ(CountColour(left, options.background), left.width * left.height);
    const Image pointed = sway.Capture(right.name);
    EXPECT_EQ(pointed.width, options.outputs[1].width);
    EXPECT_NE(pointed.Pixel(101, 101), options.background) << "no pointer where it was moved";
    EXPECT_EQ(
        CountColour(pointed.Crop(200, 0, pointed.width - 200, pointed.height), options.background),
        (pointed.width - 200) * pointed.height);
}

}  // namespace
