// How the running saver answers the keyboard and the pointer: the keys that end
// it cleanly with status 0, the lone Tab that does not, the position recorded at
// the first pointer movement, clicks that change nothing, and Alt, which opens
// the settings dialog, shows the pointer and stops the pointer from ending it.
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "SaverE2eTest.h"

namespace {

// How long a saver must keep running after an event that must not end it: far
// longer than it takes to handle one.
constexpr std::chrono::milliseconds kStillRunningFor = 1s;

using Point = std::pair<int, int>;

std::string ToText(Point p) {
    return "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
}

class InputTest : public SaverE2eTest {
  protected:
    static ::testing::AssertionResult StillRunning(ChildProcess& saver, const std::string& after) {
        if (!WaitUntil([&] { return !saver.IsRunning(); }, kStillRunningFor))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the saver ended with " << *saver.Outcome() << " after " << after;
    }

    static void ExpectEndsWithStatusZero(ChildProcess& saver, const std::string& after) {
        EXPECT_EQ(saver.WaitForExit(kDefaultWait), ExitStatus::Code(0)) << "after " << after;
    }

    // Moves the pointer and, for a movement that must not end the saver, makes
    // sure it did not, which also lets the saver handle it before the next one.
    void MoveExpectingToRun(ChildProcess& saver, Point to) {
        MovePointer(X(), to.first, to.second);
        EXPECT_TRUE(StillRunning(saver, "a movement to " + ToText(to)));
    }
};

struct KeyCase {
    const char* name;
    KeySym key;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// F10 arrives as a system key, as Alt does; the modifiers count as keys of their own.
const KeyCase kEndingKeys[] = {
    {"Letter", XK_a},      {"Digit", XK_7},        {"Space", XK_space},   {"Escape", XK_Escape},
    {"Return", XK_Return}, {"ArrowLeft", XK_Left}, {"Shift", XK_Shift_L}, {"Ctrl", XK_Control_L},
    {"Super", XK_Super_L}, {"F1", XK_F1},          {"F10", XK_F10},
};

class EndingKeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// The exit path is quiet too: whatever Qt says on its way out would be a sign of
// windows or objects torn down in the wrong order.
TEST_P(EndingKeyTest, EndsTheSaverCleanlyWithStatusZero) {
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    const std::string before = Launcher().Output();
    EXPECT_EQ(before, "") << "printed while starting";

    TapKey(X(), GetParam().key);
    ExpectEndsWithStatusZero(saver, GetParam().name);
    EXPECT_EQ(Launcher().Output(), before) << "printed on the way out";
}

INSTANTIATE_TEST_SUITE_P(InputTest, EndingKeyTest, ::testing::ValuesIn(kEndingKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, LoneTabIsConsumedAndALetterThenEndsTheSaver) {
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    TapKey(X(), XK_Tab);
    EXPECT_TRUE(StillRunning(saver, "Tab"));
    for (const WindowInfo& dialog : FindWindowsOfClass(X(), kDialogClass))
        EXPECT_FALSE(dialog.viewable) << "Tab opened the dialog";

    TapKey(X(), XK_a);
    ExpectEndsWithStatusZero(saver, "a letter after Tab");
}

// The pointer starts at the screen's centre. The first movement goes to
// kRecorded, then come the later ones: each but the last must leave the saver
// running, and the last ends it or not.
constexpr Point kRecorded{100, 100};
struct PointerCase {
    const char* name;
    std::vector<Point> laterMoves;
    bool lastEnds;
};
void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

const PointerCase kPointerCases[] = {
    {"FirstMovementOnlyRecords", {}, false},
    {"OnlyXChanges", {{300, 100}}, false},
    {"OnlyYChanges", {{100, 300}}, false},
    {"BothChange", {{300, 300}}, true},
    // The position recorded stays the first one, not the pointer's last.
    {"BackToTheRecordedColumn", {{300, 100}, {100, 300}}, false},
    {"OffTheRecordedRowAfterOnlyX", {{300, 100}, {300, 300}}, true},
    {"BackNearTheRecordedPoint", {{300, 100}, {101, 101}}, true},
};

class PointerTest : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerTest, EndsOnlyOnceBothCoordinatesDifferFromTheRecordedOnes) {
    const PointerCase& c = GetParam();
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    MoveExpectingToRun(saver, kRecorded);
    for (size_t i = 0; i + 1 < c.laterMoves.size(); ++i)
        MoveExpectingToRun(saver, c.laterMoves[i]);
    if (c.laterMoves.empty()) {
        TapKey(X(), XK_Escape);
        ExpectEndsWithStatusZero(saver, "Escape");
        return;
    }
    const Point last = c.laterMoves.back();
    if (c.lastEnds) {
        MovePointer(X(), last.first, last.second);
        ExpectEndsWithStatusZero(saver, "a movement to " + ToText(last));
    } else {
        MoveExpectingToRun(saver, last);
        TapKey(X(), XK_Escape);
        ExpectEndsWithStatusZero(saver, "Escape");
    }
}

INSTANTIATE_TEST_SUITE_P(InputTest, PointerTest, ::testing::ValuesIn(kPointerCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ClickTest : public InputTest, public ::testing::WithParamInterface<unsigned int> {};

// A press on the scene reaches no handler: the saver runs on, its picture stays,
// and the pointer watch neither records a position nor enters its grace state
// (which, on this still scene, would never end). So the first movement after the
// click only records, and the second, changing both coordinates, ends the saver.
TEST_P(ClickTest, ChangesNothing) {
    const unsigned int button = GetParam();
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    const Image still = FirstPicture();
    ASSERT_NO_FATAL_FAILURE(ExpectScreen(still, "first-picture"));

    ClickButton(X(), button);
    EXPECT_TRUE(StillRunning(saver, "a click with button " + std::to_string(button)));
    const Image shot = TakeScreenshot(X());
    EXPECT_EQ(DescribeDifferences(shot, still), "")
        << "after the click; screen saved as " << SaveArtifact(shot, "after-click");

    SCOPED_TRACE("the click came before any movement; the first after it must only record");
    MoveExpectingToRun(saver, kRecorded);
    MovePointer(X(), 300, 300);
    ExpectEndsWithStatusZero(saver, "two movements after the click");
}

INSTANTIATE_TEST_SUITE_P(InputTest, ClickTest, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const auto& info) { return "Button" + std::to_string(info.param); });

TEST_F(InputTest, AltShowsDialogAndPointerAndPausesThePointerWatch) {
    ChildProcess& saver = StartSaver(StillSceneSettings());
    ASSERT_TRUE(saverWindow_);
    ASSERT_NO_FATAL_FAILURE(OpenDialog());
    EXPECT_TRUE(saver.IsRunning());

    // Two points of the scene beside the dialog, differing in both coordinates.
    const WindowInfo& dialog = *dialog_;
    const int w = Screen().width, h = Screen().height;
    const std::pair<Point, Point> corners[] = {{{20, 20}, {60, 80}},
                                               {{w - 20, h - 20}, {w - 60, h - 80}},
                                               {{20, h - 20}, {60, h - 80}},
                                               {{w - 20, 20}, {w - 60, 80}}};
    const auto besideDialog = [&](Point p) {
        return p.first < dialog.x || p.first >= dialog.x + dialog.width || p.second < dialog.y ||
               p.second >= dialog.y + dialog.height;
    };
    const std::pair<Point, Point>* moves = nullptr;
    for (const auto& pair : corners)
        if (!moves && besideDialog(pair.first) && besideDialog(pair.second)) moves = &pair;
    ASSERT_TRUE(moves) << "the dialog covers every corner: " << dialog;

    // Over the scene, not the dialog, the pointer is shown now.
    MoveExpectingToRun(saver, moves->first);
    EXPECT_TRUE(WaitUntil([&] { return !PointerIsBlank(X()); }))
        << "the pointer stays hidden over the scene";
    // Were this movement tested, the first would have been recorded and this one end it.
    MoveExpectingToRun(saver, moves->second);

    // Alt in the dialog hands the keyboard back to the saver, which a key then ends.
    ASSERT_NO_FATAL_FAILURE(CloseDialog());
    TapKey(X(), XK_Escape);
    ExpectEndsWithStatusZero(saver, "Escape after the dialog closed");
}

}  // namespace
