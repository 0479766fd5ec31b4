// The settings dialog over a real saver window: what it shows when created, how
// its arrows, boxes and radio buttons change the scene (one step behind the arrow
// control), the save button, and Alt, which hands the scene back to the saver.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "Cursor.h"
#include "NativeWindow.h"
#include "SceneFixture.h"
#include "ScreenResolution.h"
#include "SettingsTestValues.h"
#include "UserInput.h"
#include "Zenuva2.h"

namespace {

using Settings = Values;  // in the file's order

std::string SettingsText(const Settings& values) { return FormatSettings(Scene(values)); }

Settings SceneSettings() { return ValuesOf(*Form1); }

class DialogTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        cursorCount_ = CursorDisplayCount();
    }
    void TearDown() override {
        while (CursorDisplayCount() < cursorCount_)
            ShowCursor(true);
        while (CursorDisplayCount() > cursorCount_)
            ShowCursor(false);
        SceneTest::TearDown();
    }

    // Start-up as the program does it: the pointer hidden, the saver window, then
    // the hidden dialog; the saver shown. The tick is stopped so that the picture
    // changes only by what a test does.
    void StartSaver(const std::optional<Settings>& settings = std::nullopt) {
        ShowCursor(false);
        CreateScene(64, 48, settings ? std::optional(SettingsText(*settings)) : std::nullopt);
        Form1->Timer1->SetEnabled(false);
        app_->CreateForm(Form2);
        Form1->Show();
        QApplication::processEvents();
    }
    void PressAlt(const TForm& form, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        TypeKey(form, Qt::Key_Alt, modifiers);
    }
    void StartWithDialogOpen(const std::optional<Settings>& settings = std::nullopt) {
        StartSaver(settings);
        PressAlt(*Form1);
        ASSERT_TRUE(Form2->Visible()) << "Alt in the saver did not open the dialog";
    }

    std::filesystem::path SettingsPath() const { return settings_->SettingsPath(); }
    std::string SavedFile() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    int32_t cursorCount_ = 0;
};

// What each arrow control edits, with the edit box that shows it.
struct ArrowCase {
    const char* name;
    TUpDown* TForm2::*upDown;
    TEdit* TForm2::*edit;
    size_t settingIndex;  // in the file's order
};

const ArrowCase kFireflyCount{"FireflyCount", &TForm2::UpDown1, &TForm2::Edit1, 0};
const ArrowCase kSeaPeriod{"SeaPeriod", &TForm2::UpDown2, &TForm2::Edit2, 3};
const ArrowCase kGlowPeriod{"GlowPeriod", &TForm2::UpDown3, &TForm2::Edit3, 1};
const ArrowCase kSpawnPeriod{"SpawnPeriod", &TForm2::UpDown4, &TForm2::Edit4, 2};
const ArrowCase kSpeed{"MovePeriod", &TForm2::UpDown5, &TForm2::Edit5, 8};
const ArrowCase kSwimmers{"LastSwimmer", &TForm2::UpDown6, &TForm2::Edit6, 7};

// ---- Creation --------------------------------------------------------------------

struct Shown {
    const ArrowCase* arrow;
    const char* text;
    int16_t position;
};

struct CreationCase {
    const char* name;
    Settings file;
    std::vector<Shown> shown;
};

void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.name; }

class DialogCreationTest : public DialogTest, public ::testing::WithParamInterface<CreationCase> {};

// Each edit box shows its own field and each arrow control stands at it; a value
// outside an arrow control's range shows exactly, and the arrow control clamps it.
TEST_P(DialogCreationTest, ShowsTheScenesSettings) {
    const CreationCase& c = GetParam();
    StartSaver(c.file);
    for (const Shown& s : c.shown) {
        SCOPED_TRACE(s.arrow->name);
        EXPECT_EQ((Form2->*s.arrow->edit)->Text(), s.text);
        EXPECT_EQ((Form2->*s.arrow->upDown)->Position(), s.position);
    }
    EXPECT_EQ(Form2->SelectedSwimmer, 0);
    EXPECT_TRUE(Form2->RadioButton1->Checked());
    EXPECT_FALSE(Form2->Visible());
}

INSTANTIATE_TEST_SUITE_P(Files, DialogCreationTest,
                         ::testing::Values(CreationCase{"DistinctValues",
                                                        {250, 7, 300, 40, 1, 1, 1, 1, 12, 34, 56},
                                                        {{&kFireflyCount, "250", 250},
                                                         {&kSeaPeriod, "40", 40},
                                                         {&kGlowPeriod, "7", 7},
                                                         {&kSpawnPeriod, "300", 300},
                                                         {&kSpeed, "12", 12},
                                                         {&kSwimmers, "2", 2}}},
                                           CreationCase{
                                               "OutsideTheRanges",
                                               {0, 70000, 65535, 1000, 1, 1, 1, 0, -3, 10, 10},
                                               {{&kSeaPeriod, "1000", 500},
                                                // low 16 bits 4464: above the range
                                                {&kGlowPeriod, "70000", 100},
                                                // low 16 bits -1: below the range
                                                {&kSpawnPeriod, "65535", 0},
                                                {&kSpeed, "-3", 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlagCase {
    const char* name;
    std::array<int32_t, 3> fromFile;  // GlowOn, SpawnOn, SeaCycleOn
    std::array<int32_t, 3> expected;
};

void PrintTo(const FlagCase& c, std::ostream* out) { *out << c.name; }

class DialogFlagTest : public DialogTest, public ::testing::WithParamInterface<FlagCase> {};

// The boxes start ticked; a flag other than 1 clears its box, whose handler then
// stores -1.
TEST_P(DialogFlagTest, FlagOtherThanOneClearsItsBox) {
    const FlagCase& c = GetParam();
    Settings file = kDefaults;
    std::copy(c.fromFile.begin(), c.fromFile.end(), file.begin() + 4);
    StartSaver(file);
    EXPECT_EQ((std::array<int32_t, 3>{Form1->GlowOn, Form1->SpawnOn, Form1->SeaCycleOn}),
              c.expected);
    EXPECT_EQ(Form2->CheckBox2->Checked(), c.expected[0] == 1);
    EXPECT_EQ(Form2->CheckBox3->Checked(), c.expected[1] == 1);
    EXPECT_EQ(Form2->CheckBox1->Checked(), c.expected[2] == 1);
}

INSTANTIATE_TEST_SUITE_P(Flags, DialogFlagTest,
                         ::testing::Values(FlagCase{"AllOn", {1, 1, 1}, {1, 1, 1}},
                                           FlagCase{"AllOff", {-1, -1, -1}, {-1, -1, -1}},
                                           FlagCase{"ZeroFiveMinusSeven", {0, 5, -7}, {-1, -1, -1}},
                                           FlagCase{"OnlySeaOn", {2, 0, 1}, {-1, -1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Arrow controls --------------------------------------------------------------

struct LagStep {
    TUDBtnType button;
    const char* shown;   // the edit box after the click
    int32_t stored;      // the field after the click
    int16_t arrowAfter;  // the arrow control after the click
};

struct LagCase {
    const ArrowCase* arrow;
    std::vector<LagStep> steps;
};

const LagCase kLagCases[] = {
    // The design's example: the edit box and the field follow one step behind.
    {&kFireflyCount,
     {{btNext, "200", 200, 205}, {btNext, "205", 205, 210}, {btPrev, "210", 210, 205}}},
    {&kSeaPeriod, {{btNext, "170", 170, 175}, {btNext, "175", 175, 180}}},
    {&kGlowPeriod, {{btPrev, "10", 10, 9}, {btPrev, "9", 9, 8}}},
    {&kSpawnPeriod, {{btNext, "100", 100, 105}, {btNext, "105", 105, 110}}},
    {&kSpeed, {{btNext, "10", 10, 11}, {btNext, "11", 11, 12}}},
    // The count is the last swimmer's number plus one; a click against an end
    // catches the edit box up with the arrow control.
    {&kSwimmers,
     {{btNext, "1", 0, 2},
      {btNext, "2", 1, 3},
      {btNext, "3", 2, 3},
      {btPrev, "3", 2, 2},
      {btPrev, "2", 1, 1},
      {btPrev, "1", 0, 1}}},
};

void PrintTo(const LagCase& c, std::ostream* out) { *out << c.arrow->name; }

class DialogArrowTest : public DialogTest,
                        public ::testing::WithParamInterface<std::tuple<LagCase, bool>> {};

TEST_P(DialogArrowTest, EditAndFieldFollowOneStepBehind) {
    const auto& [c, realClicks] = GetParam();
    StartWithDialogOpen();
    Settings expected = SceneSettings();
    TUpDown* arrows = Form2->*c.arrow->upDown;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        if (realClicks)
            ClickArrow(*arrows, c.steps[i].button);
        else
            arrows->Click(c.steps[i].button);
        expected[c.arrow->settingIndex] = c.steps[i].stored;
        EXPECT_EQ((Form2->*c.arrow->edit)->Text(), c.steps[i].shown);
        EXPECT_EQ(SceneSettings(), expected);  // this field, and no other
        EXPECT_EQ(arrows->Position(), c.steps[i].arrowAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrows, DialogArrowTest,
                         ::testing::Combine(::testing::ValuesIn(kLagCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).arrow->name) +
                                    (std::get<1>(info.param) ? "_Pointer" : "_Click");
                         });

// ---- Radio buttons, check boxes, typing --------------------------------------------

TEST_F(DialogTest, RadioButtonsChooseWhichSwimmersSpeedTheArrowEdits) {
    StartWithDialogOpen(Settings{200, 10, 100, 170, 1, 1, 1, 2, 12, 34, 56});
    ClickControl(*Form2->RadioButton2);
    EXPECT_EQ(Form2->SelectedSwimmer, 1);
    EXPECT_EQ(Form2->Edit5->Text(), "34");
    EXPECT_EQ(Form2->UpDown5->Position(), 34);

    // The first click after a selection stores the value shown; the second moves on.
    ClickArrow(*Form2->UpDown5, btNext);
    ClickArrow(*Form2->UpDown5, btNext);
    EXPECT_EQ(Form2->Edit5->Text(), "35");
    EXPECT_EQ((std::array{Form1->MovePeriod[0], Form1->MovePeriod[1], Form1->MovePeriod[2]}),
              (std::array{12, 35, 56}));

    ClickControl(*Form2->RadioButton1);
    EXPECT_EQ(Form2->SelectedSwimmer, 0);
    EXPECT_EQ(Form2->Edit5->Text(), "12");
    EXPECT_EQ(Form2->UpDown5->Position(), 12);

    ClickControl(*Form2->RadioButton3);
    ClickArrow(*Form2->UpDown5, btPrev);
    ClickArrow(*Form2->UpDown5, btPrev);
    EXPECT_EQ((std::array{Form1->MovePeriod[0], Form1->MovePeriod[1], Form1->MovePeriod[2]}),
              (std::array{12, 35, 55}));
}

TEST_F(DialogTest, ClickingTheTickedRadioButtonDoesNothing) {
    StartWithDialogOpen();
    ClickArrow(*Form2->UpDown5, btNext);  // the arrow control now one ahead of the edit box
    Form2->Edit5->SetText("typed");
    ClickControl(*Form2->RadioButton1);
    EXPECT_EQ(Form2->Edit5->Text(), "typed");
    EXPECT_EQ(Form2->UpDown5->Position(), 11);
    EXPECT_EQ(Form2->SelectedSwimmer, 0);
}

TEST_F(DialogTest, CheckBoxesSwitchTheirCycles) {
    StartWithDialogOpen();
    const struct {
        TCheckBox* box;
        int32_t* flag;
    } boxes[] = {{Form2->CheckBox1, &Form1->SeaCycleOn},
                 {Form2->CheckBox2, &Form1->GlowOn},
                 {Form2->CheckBox3, &Form1->SpawnOn}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("CheckBox" + std::to_string(i + 1));
        ClickControl(*boxes[i].box);
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(*boxes[j].flag, j <= i ? -1 : 1);
    }
    ClickControl(*Form2->CheckBox2);
    EXPECT_EQ(Form1->GlowOn, 1);
}

// Typing changes an edit box's text and nothing else; the save ignores the text,
// and the next arrow click overwrites it.
TEST_F(DialogTest, TypingIntoAnEditBoxChangesNothingInTheScene) {
    StartWithDialogOpen();
    const Settings before = SceneSettings();
    for (TEdit* edit :
         {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5, Form2->Edit6}) {
        ClickControl(*edit);
        TypeText(*Form2, "99");
    }
    EXPECT_NE(Form2->Edit1->Text().find("99"), std::string::npos) << Form2->Edit1->Text();
    EXPECT_EQ(SceneSettings(), before);

    ClickControl(*Form2->Button1);
    EXPECT_EQ(SavedFile(), SettingsText(kDefaults));

    ClickArrow(*Form2->UpDown1, btNext);
    EXPECT_EQ(Form2->Edit1->Text(), "200");
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(DialogTest, SaveButtonWritesTheScenesSettings) {
    StartWithDialogOpen();
    ClickControl(*Form2->Button1);
    EXPECT_EQ(SavedFile(), SettingsText(kDefaults));

    ClickControl(*Form2->CheckBox2);
    ClickArrow(*Form2->UpDown6, btNext);
    ClickArrow(*Form2->UpDown6, btNext);
    ClickArrow(*Form2->UpDown1, btPrev);
    ClickArrow(*Form2->UpDown1, btPrev);
    ClickControl(*Form2->Button1);
    EXPECT_EQ(SavedFile(), SettingsTextWith([](SettingsFields& s) {
                  s.FireflyCount = 195;
                  s.GlowOn = kSwitchOff;
                  s.LastSwimmer = 1;
              }));
    EXPECT_TRUE(Form2->Visible());
}

// ---- Closing with Alt --------------------------------------------------------------

struct AltCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const AltCase& c, std::ostream* out) { *out << c.name; }

class DialogAltTest : public DialogTest, public ::testing::WithParamInterface<AltCase> {};

// Alt, whatever else is held, hides the dialog and hands everything back: the
// hidden pointer, the keyboard, the key preview and the grace state.
TEST_P(DialogAltTest, AltClosesTheDialog) {
    StartSaver();
    const int32_t hiddenCount = CursorDisplayCount();
    PressAlt(*Form1);
    ASSERT_TRUE(Form2->Visible());
    EXPECT_EQ(CursorDisplayCount(), hiddenCount + 1);
    EXPECT_EQ(QApplication::activeWindow(), &WidgetOf(*Form2));
    EXPECT_EQ(Form1->Mode, ModeDialog);

    ClickControl(*Form2->CheckBox1);  // a flag changed on the way
    PressAlt(*Form2, GetParam().modifiers);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_EQ(CursorDisplayCount(), hiddenCount);
    EXPECT_FALSE(Form2->KeyPreview());
    EXPECT_TRUE(Form1->KeyPreview());
    EXPECT_EQ(Form1->Mode, ModeGrace);
    EXPECT_EQ(Form1->FirstMove, 1);
    EXPECT_EQ(Form1->SeaCycleOn, -1);
    EXPECT_EQ(QApplication::activeWindow(), &WidgetOf(*Form1));
}

INSTANTIATE_TEST_SUITE_P(Modifiers, DialogAltTest,
                         ::testing::Values(AltCase{"Alone", Qt::NoModifier},
                                           AltCase{"WithShift", Qt::ShiftModifier},
                                           AltCase{"WithCtrl", Qt::ControlModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, OtherKeysInTheDialogDoNothing) {
    StartWithDialogOpen();
    const Settings before = SceneSettings();
    const int32_t count = CursorDisplayCount();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_F10,
                        Qt::Key_Left, Qt::Key_Shift, Qt::Key_Control}) {
        SCOPED_TRACE(key);
        TypeKey(*Form2, key);
        EXPECT_TRUE(Form2->Visible());
        EXPECT_EQ(Form1->Mode, ModeDialog);
        EXPECT_EQ(CursorDisplayCount(), count);
    }
    EXPECT_EQ(SceneSettings(), before);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

struct RepaintCase {
    const char* name;
    int32_t lastSwimmer;  // from the file
    std::vector<TUDBtnType> clicks;
    int32_t lastSwimmerAfter;
    bool repaints;
};

void PrintTo(const RepaintCase& c, std::ostream* out) { *out << c.name; }

class DialogRepaintTest : public DialogTest, public ::testing::WithParamInterface<RepaintCase> {};

// Closing with fewer swimmers than at the opening clears the whole surface to the
// sea colour; with as many or more, the picture stays as it was.
TEST_P(DialogRepaintTest, ClosingWithFewerSwimmersClearsTheScreen) {
    const RepaintCase& c = GetParam();
    Settings file = kDefaults;
    file[7] = c.lastSwimmer;
    StartWithDialogOpen(file);
    Form1->SeaLevel = 7;
    const std::vector<TColor> before = Snapshot();

    for (TUDBtnType button : c.clicks)
        ClickArrow(*Form2->UpDown6, button);
    ASSERT_EQ(Form1->LastSwimmer, c.lastSwimmerAfter);
    PressAlt(*Form2);

    if (c.repaints) {
        EXPECT_TRUE(AllPixelsAre(SeaColor(7)));
    } else {
        EXPECT_TRUE(Snapshot() == before) << "the picture changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DialogRepaintTest,
    ::testing::Values(RepaintCase{"ThreeToOne", 2, {btPrev, btPrev, btPrev}, 0, true},
                      RepaintCase{"TwoToOne", 1, {btPrev, btPrev}, 0, true},
                      // one step behind: the first click stores the count unchanged
                      RepaintCase{"OneClickDownStoresSame", 1, {btPrev}, 1, false},
                      RepaintCase{"OneToThree", 0, {btNext, btNext, btNext}, 2, false},
                      RepaintCase{"Untouched", 1, {}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Shown again, the dialog presents the controls as they were left, the arrow
// control still one step ahead of its edit box.
TEST_F(DialogTest, ReopenedDialogKeepsItsState) {
    StartWithDialogOpen();
    ClickArrow(*Form2->UpDown1, btNext);
    ClickArrow(*Form2->UpDown1, btNext);
    PressAlt(*Form2);
    PressAlt(*Form1);
    ASSERT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Edit1->Text(), "205");
    EXPECT_EQ(Form2->UpDown1->Position(), 210);
    ClickArrow(*Form2->UpDown1, btNext);
    EXPECT_EQ(Form1->FireflyCount, 210);
}

// ---- The window ------------------------------------------------------------------

// The layout was made at 120 pixels per inch; the offscreen screen has 96, so
// every length of it shows at four fifths.
TEST_F(DialogTest, WindowIsLaidOutAtTheScreensResolution) {
    ASSERT_EQ(ScreenPixelsPerInch(), 96) << "the expected sizes below are for 96 pixels per inch";
    StartWithDialogOpen();
    QWidget* window = &WidgetOf(*Form2);
    EXPECT_EQ(window->windowTitle().toStdString(), "設定です");
    EXPECT_EQ(window->size(), QSize(187, 313));  // 234 x 391 at 120 pixels per inch
    // Only size and contents scale: the place is the designed one at every resolution.
    EXPECT_EQ(window->pos(), QPoint(548, 132));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QFontInfo font(window->font());
    EXPECT_EQ(font.family().toStdString(), "IPAPGothic");
    EXPECT_EQ(font.pixelSize(), 12);  // 15
}

// Every control lies inside its parent and clear of its siblings, and every group
// caption fits its frame: nothing is clipped or hidden.
TEST_F(DialogTest, ControlsFitTheirPlaces) {
    StartWithDialogOpen();
    for (QWidget* parent :
         {&WidgetOf(*Form2), &WidgetOf(*Form2->GroupBox1), &WidgetOf(*Form2->GroupBox2),
          &WidgetOf(*Form2->GroupBox3), &WidgetOf(*Form2->GroupBox4), &WidgetOf(*Form2->GroupBox5),
          &WidgetOf(*Form2->GroupBox6)}) {
        std::vector<QWidget*> children;
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) children.push_back(w);
        for (QWidget* child : children) {
            EXPECT_TRUE(parent->rect().contains(child->geometry()))
                << child->metaObject()->className() << " at " << child->x() << "," << child->y()
                << " leaves its parent";
            for (QWidget* other : children) {
                if (other == child) continue;
                EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                    << child->metaObject()->className() << " overlaps "
                    << other->metaObject()->className();
            }
        }
    }
    for (TGroupBox* box : {Form2->GroupBox1, Form2->GroupBox2, Form2->GroupBox3, Form2->GroupBox4,
                           Form2->GroupBox5, Form2->GroupBox6}) {
        const QFontMetrics metrics(WidgetOf(*box).font());
        EXPECT_LT(metrics.height() * 2 / 3 +
                      metrics.horizontalAdvance(QString::fromStdString(box->Caption())),
                  WidgetOf(*box).width())
            << box->Caption();
    }
}

TEST_F(DialogTest, TabMovesThroughTheControlsInTheirOrder) {
    StartWithDialogOpen();
    const std::vector<TControl*> expected = {
        Form2->Edit1,     Form2->Edit2,        Form2->CheckBox1,    Form2->Edit3,
        Form2->CheckBox2, Form2->CheckBox3,    Form2->Edit4,        Form2->Edit5,
        Form2->Button1,   Form2->RadioButton1, Form2->RadioButton2, Form2->RadioButton3,
        Form2->Edit6};
    QWidget* w = &WidgetOf(*expected.front());
    for (size_t i = 1; i < expected.size(); ++i) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        EXPECT_EQ(w, &WidgetOf(*expected[i])) << "place " << i;
    }
}

}  // namespace
