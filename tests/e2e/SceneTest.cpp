// What the running scene draws, read back from the screen: the fireflies' first
// blink as plus-shaped dots of one colour, a swimmer's first move with its old box
// erased in the sea colour, and three swimmers at their starting places.
#include <csignal>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaverE2eTest.h"

namespace {

constexpr int kSpriteWidth = 48;
constexpr int kSpriteHeight = 64;
// The darkest sea colour, in which a move erases the old box until the first sea step.
constexpr uint32_t kDarkestSea = 0x00000A;

std::string Hex(uint32_t rgb) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    out.width(6);
    out.fill('0');
    out << rgb;
    return out.str();
}

// The fireflies on a screenshot, outside a box left out of the count.
struct FireflyField {
    std::map<uint32_t, int> colours;  // the non-black pixels outside the box, by colour
    int completePluses = 0;           // pixels that have all four neighbours in their colour
    // Pixels that belong to no plus-shaped dot, not even one clipped by the screen's
    // edge or the box; the first few are listed.
    int strayPixels = 0;
    std::string firstStrays;
};

FireflyField ReadFireflies(const Image& shot, const Box& leftOut) {
    constexpr int kPlus[5][2] = {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    const auto onScreen = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < shot.width && y < shot.height;
    };
    // A plus about the centre whose pixels all show the colour, but for those that
    // fall off the screen or into the box left out.
    const auto plusAbout = [&](int cx, int cy, uint32_t rgb, bool clippedToo) {
        if (!onScreen(cx, cy)) return false;
        for (const auto& [dx, dy] : kPlus) {
            const int x = cx + dx, y = cy + dy;
            if (!onScreen(x, y) || leftOut.Contains(x, y)) {
                if (!clippedToo) return false;
                continue;
            }
            if (shot.Pixel(x, y) != rgb) return false;
        }
        return true;
    };

    FireflyField field;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t rgb = shot.Pixel(x, y);
            if (rgb == 0 || leftOut.Contains(x, y)) continue;
            ++field.colours[rgb];
            if (plusAbout(x, y, rgb, false)) ++field.completePluses;
            bool inDot = false;
            for (const auto& [dx, dy] : kPlus)
                inDot = inDot || plusAbout(x + dx, y + dy, rgb, true);
            if (!inDot && field.strayPixels++ < 5)
                field.firstStrays += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return field;
}

// The fireflies' colour at the darkest sea, any step of a blink: each channel
// either the base 10 or the one lifted value of the step, at least one lifted.
bool IsGlowColourOfDarkestSea(uint32_t rgb) {
    const uint32_t channels[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
    for (uint32_t lifted : {60u, 108u, 156u, 204u, 252u}) {
        bool fits = true, anyLifted = false;
        for (uint32_t c : channels) {
            fits = fits && (c == 10 || c == lifted);
            anyLifted = anyLifted || c == lifted;
        }
        if (fits && anyLifted) return true;
    }
    return false;
}

class SceneTest : public SaverE2eTest {
  protected:
    // The scene's tests end the saver by signal: ending it by input is tested elsewhere.
    static void EndScene(ChildProcess& saver) {
        EXPECT_TRUE(saver.IsRunning()) << "the saver ended by itself with " << *saver.Outcome();
        saver.Stop(SIGTERM, kDefaultWait);
    }

    // Waits until the whole screen shows exactly the picture.
    Box StartBox() const {
        const int x = Screen().width / 5, y = Screen().height / 5;
        return {x, y, x + kSpriteWidth, y + kSpriteHeight};
    }
};

TEST_F(SceneTest, FirstBlinkShowsPlusShapedDotsOfOneColour) {
    ChildProcess& saver = StartSaver();
    // Until the drift is first drawn, at its eleventh move, the swimmer goes 1 to 10
    // pixels right and down per move: its boxes and their erased places stay here.
    const Box start = StartBox();
    const Box swimmerArea{start.left, start.top, start.right + 100, start.bottom + 100};

    // The first blink comes some ticks after the first picture; the screen is read
    // once it has fireflies and holds still for half a tick, so that no repaint is
    // caught halfway.
    constexpr auto kStillTime = 30ms;
    Image shot;
    const bool shown = WaitUntil([&] {
        const Image first = TakeScreenshot(X());
        if (ReadFireflies(first, swimmerArea).colours.empty()) return false;
        std::this_thread::sleep_for(kStillTime);
        shot = TakeScreenshot(X());
        return shot == first;
    });
    ASSERT_TRUE(shown) << "no firefly appeared outside the swimmer's box; screen saved as "
                       << SaveArtifact(shot, "no-fireflies");

    const FireflyField field = ReadFireflies(shot, swimmerArea);
    std::ostringstream colours;
    for (const auto& [rgb, count] : field.colours)
        colours << " " << Hex(rgb) << " x" << count;
    const std::string saved = "\nscreen saved as " + SaveArtifact(shot, "fireflies");
    ASSERT_EQ(field.colours.size(), 1u) << "colours outside the swimmer:" << colours.str() << saved;
    const uint32_t glow = field.colours.begin()->first;
    EXPECT_TRUE(IsGlowColourOfDarkestSea(glow))
        << Hex(glow) << " is no firefly colour at the darkest sea" << saved;
    // 200 dots on 640 x 480 pixels: a few touch each other, the edge or the swimmer.
    EXPECT_GE(field.completePluses, 100) << saved;
    EXPECT_EQ(field.strayPixels, 0)
        << "pixels of " << Hex(glow) << " outside any plus-shaped dot:" << field.firstStrays
        << saved;
    EndScene(saver);
}

TEST_F(SceneTest, MoveErasesTheOldBoxInTheSeaColour) {
    // Nothing but the swimmer draws, and no sea step repaints the screen. The first
    // move comes after 21 ticks, and the next one as long after it: time enough to
    // see the picture between the two.
    SaverSettings settings = StillSceneSettings();
    settings.MovePeriod[0] = 20;
    ChildProcess& saver = StartSaver(settings);
    const Box start = StartBox();
    ASSERT_NO_FATAL_FAILURE(ExpectScreen(FirstPicture(), "first-picture"));

    // Before a drift has been drawn a move goes 1 to 10 pixels right and down.
    const Box firstMoveCorners{start.left, start.top, start.left + 11, start.top + 11};
    std::optional<SwimmerPlace> place;
    Image shot;
    const bool moved = WaitUntil([&] {
        shot = TakeScreenshot(X());
        place = FindSwimmer(shot, firstMoveCorners);
        return place && (place->x != start.left || place->y != start.top);
    });
    ASSERT_TRUE(moved) << "the swimmer did not move from (" << start.left << "," << start.top
                       << ") by 1 to 10 pixels right and down; screen saved as "
                       << SaveArtifact(shot, "not-moved");
    EXPECT_NE(place->x, start.left) << "no step to the right";
    EXPECT_NE(place->y, start.top) << "no step down";
    EXPECT_EQ(place->picture, "spread") << "the second frame shows the wings spread";

    // Black, but for the old box in the sea colour and the creature over it.
    Image expected(Screen().width, Screen().height);
    expected.Fill(start.left, start.top, kSpriteWidth, kSpriteHeight, kDarkestSea);
    expected.DrawSprite(LoadSprite("spread"), place->x, place->y);
    // The repaint of the move may be read half done; the next move ends the wait.
    const Box stay{place->x, place->y, place->x + 1, place->y + 1};
    WaitUntil([&] {
        shot = TakeScreenshot(X());
        return shot == expected || !FindSwimmer(shot, stay);
    });
    EXPECT_EQ(DescribeDifferences(shot, expected), "")
        << "after the first move; screen saved as " << SaveArtifact(shot, "first-move");
    EndScene(saver);
}

TEST_F(SceneTest, ThreeSwimmersStartOutOfStep) {
    SaverSettings settings = StillSceneSettings();
    settings.LastSwimmer = 2;
    ChildProcess& saver = StartSaver(settings);
    const int w = Screen().width, h = Screen().height;
    Image expected(w, h);
    expected.DrawSprite(LoadSprite("raised"), w / 5, h / 5);
    expected.DrawSprite(LoadSprite("spread"), w / 2, h / 2);
    expected.DrawSprite(LoadSprite("lowered"), w * 5 / 7, h * 5 / 7);
    ExpectScreen(expected, "three-swimmers");
    EndScene(saver);
}

}  // namespace
