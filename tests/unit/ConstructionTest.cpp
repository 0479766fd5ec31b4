// The saver window's construction: a surface exactly the screen's size and the
// first picture on it, the active swimmers at their starting places and nothing
// else, and the tick started; and the running scene laid out at a new size.
#include "SceneFixture.h"

namespace {

struct Placed {
    int32_t frame, left, top;
};

struct FirstPictureCase {
    const char* name;
    int32_t width, height;
    std::optional<std::string> settings;
    std::vector<Placed> swimmers;
};

void PrintTo(const FirstPictureCase& c, std::ostream* out) { *out << c.name; }

const std::string kThreeSwimmers = SettingsTextWith([](SettingsFields& s) { s.LastSwimmer = 2; });

// Swimmers start at a fifth, a half and five sevenths of the screen, each a frame
// further into the wing beat; the fireflies have places but are not drawn yet.
const FirstPictureCase kFirstPictures[] = {
    {"OneSwimmerWithoutSettingsFile", 640, 480, std::nullopt, {{0, 128, 96}}},
    {"ThreeSwimmersAt640x480",
     640,
     480,
     kThreeSwimmers,
     {{0, 128, 96}, {1, 320, 240}, {2, 457, 342}}},
    {"ThreeSwimmersAt800x600",
     800,
     600,
     kThreeSwimmers,
     {{0, 160, 120}, {1, 400, 300}, {2, 571, 428}}},
    {"ThreeSwimmersAt1024x768",
     1024,
     768,
     kThreeSwimmers,
     {{0, 204, 153}, {1, 512, 384}, {2, 731, 548}}},
};

class FirstPictureTest : public SceneTest,
                         public ::testing::WithParamInterface<FirstPictureCase> {};

// Every pixel of the surface: the picture inside the swimmers' boxes (drawn on
// black, so exactly the picture), black everywhere else.
TEST_P(FirstPictureTest, ShowsTheActiveSwimmersOnBlack) {
    const FirstPictureCase& c = GetParam();
    CreateScene(c.width, c.height, c.settings);
    const TCanvas& canvas = Form1->Image1->Canvas();
    ASSERT_EQ(canvas.Width(), c.width);
    ASSERT_EQ(canvas.Height(), c.height);
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            TColor expected = clBlack;
            for (const Placed& s : c.swimmers)
                if (x >= s.left && x < s.left + 48 && y >= s.top && y < s.top + 64)
                    expected = PicturePixel(s.frame, x - s.left, y - s.top);
            ASSERT_EQ(canvas.Pixel(x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstPictureTest, ::testing::ValuesIn(kFirstPictures),
                         [](const auto& info) { return std::string(info.param.name); });

struct Size {
    int32_t width, height;
};

void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class FitSceneTest : public SceneTest, public ::testing::WithParamInterface<Size> {};

// A running scene laid out at a new size, smaller or larger: the surface and the
// bounds follow it, the sea in its current shade covers all of it but the swimmer,
// who stays where he was, and the fireflies are scattered over the new size.
TEST_P(FitSceneTest, LaysTheRunningSceneOutAgain) {
    const Size& size = GetParam();
    CreateScene(320, 240);
    Form1->SeaLevel = 5;
    const int32_t x = Form1->PosX[0], y = Form1->PosY[0];
    Form1->FitSceneToSize(size.width, size.height);

    const TCanvas& canvas = Form1->Image1->Canvas();
    ASSERT_EQ(canvas.Width(), size.width);
    ASSERT_EQ(canvas.Height(), size.height);
    EXPECT_EQ(Form1->MaxX, size.width);
    EXPECT_EQ(Form1->MaxY, size.height);
    EXPECT_EQ(Form1->PosX[0], x);
    EXPECT_EQ(Form1->PosY[0], y);
    int swimmerPixels = 0;
    for (int32_t py = 0; py < size.height; ++py)
        for (int32_t px = 0; px < size.width; ++px) {
            const bool inBox = px >= x && px < x + 48 && py >= y && py < y + 64;
            if (inBox)
                swimmerPixels += At(px, py) != SeaColor(5);
            else
                ASSERT_EQ(At(px, py), SeaColor(5)) << "pixel (" << px << ", " << py << ")";
        }
    EXPECT_GT(swimmerPixels, 0) << "the swimmer is not drawn";
    for (int32_t i = 1; i <= Form1->FireflyCount; ++i) {
        const FireflyPoint& p = Form1->Fireflies[i];
        ASSERT_TRUE(p.X >= 0 && p.X < size.width && p.Y >= 0 && p.Y < size.height) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitSceneTest, ::testing::Values(Size{200, 150}, Size{1000, 700}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(SceneTest, ConstructionStartsTheTickEvery60Milliseconds) {
    CreateScene(64, 48);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 60);
}

}  // namespace
