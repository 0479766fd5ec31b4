// The saver's watch states: which key presses and pointer movements end it, which
// open the settings dialog, and which are ignored.
#include <climits>

#include "Cursor.h"
#include "SceneFixture.h"
#include "VirtualKeys.h"
#include "Zenuva2.h"

namespace {

// Calls the form's event handlers directly, one table row at a time, and checks the state they
// leave or the exit they cause. SetUp builds the scene and the dialog form, StateTable writes the
// row's four watch fields into Form1, and Apply turns the event into a key, mouse or swimmer call.
// Rows that end the saver run in a death test's child process, so the test program survives them;
// the others run in place and compare the watch fields, the dialog and the cursor count.
enum class Event { Alt, Letter, Escape, Move, Press, SwimmerMoves };

// The expected fields after quits have defaults, so a row that ends the saver can stop at quits;
// StateTable returns before reading them.
struct InputCase {
    const char* name;
    int32_t mode, firstMove, startX, startY;
    Event event;
    int32_t x, y;  // of a movement
    bool quits;
    // What stays when the saver does not quit.
    int32_t modeAfter = 0, firstMoveAfter = 0, startXAfter = 0, startYAfter = 0;
    bool dialogShown = false;
};

class InputTest : public SceneTest, public ::testing::WithParamInterface<InputCase> {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A last swimmer of 1 makes slots 0 and 1 active, and it is the value StateTable later
        // expects to find saved when the dialog opens.
        CreateScene(640, 480, SettingsTextWith([](SettingsFields& s) { s.LastSwimmer = 1; }));
        // Form2 must exist before any event: Alt may open it, and every row that does not quit
        // reads its visibility.
        app_->CreateForm(Form2);
    }
    void TearDown() override {
        // Opening the dialog raises the cursor count by one, and that count outlives the scene, so
        // it is brought back down before the next row runs.
        while (CursorDisplayCount() > 0)
            ShowCursor(false);
        SceneTest::TearDown();
    }
    // Key events only choose a code and share the FormKeyDown call at the end; pointer and swimmer
    // events make their own call and return early.
    static void Apply(Event event, int32_t x, int32_t y) {
        uint16_t key = 0;
        switch (event) {
            case Event::Alt: key = VK_MENU; break;
            case Event::Letter: key = 'A'; break;
            case Event::Escape: key = VK_ESCAPE; break;
            case Event::Move: Form1->Image1MouseMove(Form1->Image1, 0, x, y); return;
            case Event::Press: Form1->FormMouseDown(Form1, mbRight, 0, x, y); return;
            case Event::SwimmerMoves:
                // A period of 0 makes the move due at once, so the single MoveSwimmer call really
                // moves the swimmer instead of only counting a tick.
                Form1->MovePeriod[0] = 0;
                Form1->MoveSwimmer(0);
                return;
        }
        Form1->FormKeyDown(Form1, key, 0);
        EXPECT_NE(key, 0) << "the key code is left as it was";
    }
};

TEST_P(InputTest, StateTable) {
    const InputCase& c = GetParam();
    Form1->Mode = c.mode;
    Form1->FirstMove = c.firstMove;
    Form1->StartMouseX = c.startX;
    Form1->StartMouseY = c.startY;
    if (c.quits) {
        // The exit happens in the child, so this process keeps its forms and there is no later
        // state to compare. A handler that returns without exiting fails the check, as does a
        // status other than 0.
        EXPECT_EXIT(Apply(c.event, c.x, c.y), ::testing::ExitedWithCode(0), "");
        return;
    }
    // Only the change in the count is compared, so its starting value does not matter.
    const int32_t cursorBefore = CursorDisplayCount();
    Apply(c.event, c.x, c.y);
    EXPECT_EQ(Form1->Mode, c.modeAfter);
    EXPECT_EQ(Form1->FirstMove, c.firstMoveAfter);
    EXPECT_EQ(Form1->StartMouseX, c.startXAfter);
    EXPECT_EQ(Form1->StartMouseY, c.startYAfter);
    // The DialogOpen rows set only Form1->Mode and never show Form2, so false there means that the
    // event did not open the dialog.
    EXPECT_EQ(Form2->Visible(), c.dialogShown);
    EXPECT_EQ(Form2->KeyPreview(), c.dialogShown);
    EXPECT_EQ(CursorDisplayCount() - cursorBefore, c.dialogShown ? 1 : 0);
    if (c.dialogShown) {
        EXPECT_EQ(Form1->SavedLastSwimmer, 1);
    }
}

constexpr int32_t kStartX = 300, kStartY = 200;

// A movement quits only if both coordinates differ from the recorded point: from (300, 200), one
// pixel each way to (301, 199) is enough, while a jump to (0, 200) is not. With firstMove at 1 the
// movement is only recorded, even at the far corner (639, 479), and the flag drops to 0. Grace
// left through a swimmer's move keeps firstMove as it was.
INSTANTIATE_TEST_SUITE_P(
    Watch, InputTest,
    ::testing::Values(
        // name, mode, firstMove, startX, startY, event, x, y,
        //     quits, modeAfter, firstMoveAfter, startXAfter, startYAfter, dialogShown
        InputCase{"WatchingAltOpensTheDialog", ModeWatching, 0, kStartX, kStartY, Event::Alt, 0, 0,
                  false, ModeDialog, 0, kStartX, kStartY, true},
        InputCase{"WatchingLetterQuits", ModeWatching, 1, 0, 0, Event::Letter, 0, 0, true},
        InputCase{"WatchingEscapeQuits", ModeWatching, 0, kStartX, kStartY, Event::Escape, 0, 0,
                  true},
        InputCase{"FirstMoveOnlyRecords", ModeWatching, 1, 0, 0, Event::Move, 639, 479, false,
                  ModeWatching, 0, 639, 479, false},
        InputCase{"MoveChangingBothQuits", ModeWatching, 0, kStartX, kStartY, Event::Move,
                  kStartX + 1, kStartY - 1, true},
        InputCase{"MoveChangingOnlyXKeepsWatching", ModeWatching, 0, kStartX, kStartY, Event::Move,
                  0, kStartY, false, ModeWatching, 0, kStartX, kStartY, false},
        InputCase{"MoveChangingOnlyYKeepsWatching", ModeWatching, 0, kStartX, kStartY, Event::Move,
                  kStartX, 479, false, ModeWatching, 0, kStartX, kStartY, false},
        InputCase{"MoveToTheRecordedPointKeepsWatching", ModeWatching, 0, kStartX, kStartY,
                  Event::Move, kStartX, kStartY, false, ModeWatching, 0, kStartX, kStartY, false},
        InputCase{"GraceAltOpensTheDialog", ModeGrace, 1, kStartX, kStartY, Event::Alt, 0, 0, false,
                  ModeDialog, 1, kStartX, kStartY, true},
        InputCase{"GraceKeyQuits", ModeGrace, 1, kStartX, kStartY, Event::Letter, 0, 0, true},
        InputCase{"GraceIgnoresMoves", ModeGrace, 1, kStartX, kStartY, Event::Move, 1, 1, false,
                  ModeGrace, 1, kStartX, kStartY, false},
        InputCase{"GraceEndsWithASwimmerMove", ModeGrace, 1, kStartX, kStartY, Event::SwimmerMoves,
                  0, 0, false, ModeWatching, 1, kStartX, kStartY, false},
        InputCase{"DialogOpenIgnoresAlt", ModeDialog, 1, kStartX, kStartY, Event::Alt, 0, 0, false,
                  ModeDialog, 1, kStartX, kStartY, false},
        InputCase{"DialogOpenIgnoresKeys", ModeDialog, 1, kStartX, kStartY, Event::Escape, 0, 0,
                  false, ModeDialog, 1, kStartX, kStartY, false},
        InputCase{"DialogOpenIgnoresMoves", ModeDialog, 0, kStartX, kStartY, Event::Move, 1, 1,
                  false, ModeDialog, 0, kStartX, kStartY, false},
        InputCase{"DialogOpenKeepsItsStateWhenASwimmerMoves", ModeDialog, 1, kStartX, kStartY,
                  Event::SwimmerMoves, 0, 0, false, ModeDialog, 1, kStartX, kStartY, false},
        InputCase{"PressOnTheWindowGivesGrace", ModeWatching, 0, kStartX, kStartY, Event::Press, 5,
                  5, false, ModeGrace, 0, kStartX, kStartY, false},
        InputCase{"PressOnTheWindowGivesGraceFromAnyState", ModeDialog, 1, kStartX, kStartY,
                  Event::Press, 5, 5, false, ModeGrace, 1, kStartX, kStartY, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
