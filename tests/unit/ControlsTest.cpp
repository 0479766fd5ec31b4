// The dialog's controls on their own: the arrow control's range, steps and the
// timing of its changing event; when check boxes and radio buttons raise their
// click events; and the scaling of a layout made at another resolution.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "CheckBox.h"
#include "Form.h"
#include "GroupBox.h"
#include "NativeWindow.h"
#include "ScreenResolution.h"
#include "UpDown.h"
#include "UserInput.h"

namespace {

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetPixelsPerInch(120);
        form_->SetClientSize(400, 300);
    }
    void Show() {
        form_->Show();
        QApplication::processEvents();
    }
    TUpDown* NewUpDown(int16_t min, int16_t max, int32_t increment, int16_t position) {
        auto* arrows = new TUpDown(form_.get());
        arrows->SetBounds(10, 10, 36, 20);
        arrows->SetMin(min);
        arrows->SetMax(max);
        arrows->SetIncrement(increment);
        arrows->SetPosition(position);
        return arrows;
    }
    std::unique_ptr<TForm> form_;
};

constexpr int16_t kInt16Min = std::numeric_limits<int16_t>::min();
constexpr int16_t kInt16Max = std::numeric_limits<int16_t>::max();

struct ClampCase {
    const char* name;
    int16_t min, max, position;
    int16_t expected;
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

class UpDownClampTest : public ControlsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(UpDownClampTest, KeepsTheProgramsPositionInRange) {
    const ClampCase& c = GetParam();
    TUpDown* arrows = NewUpDown(c.min, c.max, 1, c.position);
    EXPECT_EQ(arrows->Position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, UpDownClampTest,
    ::testing::Values(ClampCase{"Inside", 0, 500, 200, 200}, ClampCase{"AtMin", 1, 3, 1, 1},
                      ClampCase{"AtMax", 1, 3, 3, 3}, ClampCase{"AboveMax", 0, 500, 4464, 500},
                      ClampCase{"BelowMin", 1, 3, 0, 1}, ClampCase{"Negative", 0, 100, -1, 0},
                      ClampCase{"WholeInt16Range", kInt16Min, kInt16Max, kInt16Min, kInt16Min}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, NarrowingTheRangeMovesThePositionIn) {
    TUpDown* arrows = NewUpDown(0, 500, 5, 400);
    arrows->SetMax(100);
    EXPECT_EQ(arrows->Position(), 100);
    arrows->SetMin(200);  // above Max: Max wins
    EXPECT_EQ(arrows->Position(), 100);
}

// Clicks in a row: what OnChanging saw as the position, and the position after.
struct Step {
    TUDBtnType button;
    int16_t seenByEvent;
    int16_t after;
};

struct ClickCase {
    const char* name;
    int16_t min, max;
    int32_t increment;
    int16_t start;
    std::vector<Step> steps;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class UpDownClickTest : public ControlsTest,
                        public ::testing::WithParamInterface<std::tuple<ClickCase, bool>> {};

// Each click raises the event once with the old position, then steps; a click
// against an end raises it too and leaves the position at the end.
TEST_P(UpDownClickTest, RaisesTheEventBeforeEachStep) {
    const auto& [c, realClicks] = GetParam();
    TUpDown* arrows = NewUpDown(c.min, c.max, c.increment, c.start);
    std::vector<int16_t> seen;
    arrows->OnChanging = [&](TObject* sender, bool& allowChange) {
        EXPECT_EQ(sender, arrows);
        EXPECT_TRUE(allowChange);
        seen.push_back(arrows->Position());
    };
    if (realClicks) Show();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        if (realClicks)
            ClickArrow(*arrows, c.steps[i].button);
        else
            arrows->Click(c.steps[i].button);
        ASSERT_EQ(seen.size(), i + 1);
        EXPECT_EQ(seen[i], c.steps[i].seenByEvent);
        EXPECT_EQ(arrows->Position(), c.steps[i].after);
    }
}

const ClickCase kClickCases[] = {
    {"FiveAtATime", 0, 500, 5, 200, {{btNext, 200, 205}, {btNext, 205, 210}, {btPrev, 210, 205}}},
    {"AgainstMax", 1, 3, 1, 2, {{btNext, 2, 3}, {btNext, 3, 3}, {btPrev, 3, 2}}},
    {"AgainstMin", 0, 100, 1, 1, {{btPrev, 1, 0}, {btPrev, 0, 0}, {btNext, 0, 1}}},
    {"StepPastMaxStopsThere", 0, 500, 5, 498, {{btNext, 498, 500}}},
    {"HugeIncrementAtInt16Max",
     kInt16Min,
     kInt16Max,
     std::numeric_limits<int32_t>::max(),
     kInt16Max - 1,
     {{btNext, kInt16Max - 1, kInt16Max}, {btPrev, kInt16Max, kInt16Min}}},
};

INSTANTIATE_TEST_SUITE_P(Clicks, UpDownClickTest,
                         ::testing::Combine(::testing::ValuesIn(kClickCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Pointer" : "_Click");
                         });

TEST_F(ControlsTest, UpDownRefusedChangeStaysPut) {
    TUpDown* arrows = NewUpDown(0, 10, 1, 5);
    arrows->OnChanging = [](TObject*, bool& allowChange) { allowChange = false; };
    arrows->Click(btNext);
    EXPECT_EQ(arrows->Position(), 5);
}

TEST_F(ControlsTest, UpDownProgramsChangesRaiseNothing) {
    TUpDown* arrows = NewUpDown(0, 10, 1, 5);
    int raised = 0;
    arrows->OnChanging = [&](TObject*, bool&) { ++raised; };
    arrows->SetPosition(7);
    arrows->SetPosition(70);
    arrows->SetMax(5);
    arrows->SetMin(1);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(arrows->Position(), 5);
}

TEST_F(ControlsTest, CheckBoxClickComesWithEveryChangeOfState) {
    auto* box = new TCheckBox(form_.get());
    box->SetBounds(10, 10, 16, 16);
    std::vector<bool> states;
    box->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        states.push_back(box->Checked());
    };
    box->SetChecked(true);
    box->SetChecked(true);  // no change: no event
    Show();
    ClickControl(*box);
    ClickControl(*box);
    box->SetChecked(false);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ControlsTest, RadioButtonClickOnlyWhenItBecomesTicked) {
    auto* group = new TGroupBox(form_.get());
    group->SetBounds(100, 10, 100, 100);
    TRadioButton* buttons[4] = {new TRadioButton(form_.get()), new TRadioButton(form_.get()),
                                new TRadioButton(group), new TRadioButton(group)};
    std::vector<int> clicks;
    for (int i = 0; i < 4; ++i) {
        buttons[i]->SetBounds(10, 10 + 24 * (i % 2), 40, 16);
        buttons[i]->SetCaption(std::to_string(i));  // a click counts on the caption or circle
        buttons[i]->OnClick = [&clicks, i](TObject*) { clicks.push_back(i); };
    }
    Show();
    ClickControl(*buttons[0]);
    ClickControl(*buttons[0]);  // already ticked
    ClickControl(*buttons[1]);
    buttons[2]->SetChecked(true);  // another parent: another group
    buttons[3]->SetChecked(false);
    EXPECT_EQ(clicks, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(buttons[0]->Checked());
    EXPECT_TRUE(buttons[1]->Checked());
    EXPECT_TRUE(buttons[2]->Checked());
    buttons[1]->SetChecked(false);
    EXPECT_FALSE(buttons[0]->Checked() || buttons[1]->Checked());
    EXPECT_EQ(clicks.size(), 3u);
}

struct ScaleCase {
    int32_t length, to, from, expected;
};

TEST(ScaleLengthTest, RoundsHalvesAwayFromZero) {
    const ScaleCase cases[] = {{234, 96, 120, 187},  {391, 96, 120, 313}, {548, 96, 120, 438},
                               {132, 96, 120, 106},  {15, 96, 120, 12},   {16, 96, 120, 13},
                               {-15, 96, 120, -12},  {5, 96, 120, 4},     {234, 120, 120, 234},
                               {234, 144, 120, 281}, {7, 3, 0, 7}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " * " + std::to_string(c.to) + " / " +
                     std::to_string(c.from));
        EXPECT_EQ(ScaleLength(c.length, c.to, c.from), c.expected);
    }
}

// A desktop at 100, 125, 150, 200 and 250 % (and one reporting nothing); the
// scene's scale is a whole number, halves rounded up.
TEST(ScaleOfResolutionTest, RoundsToTheNearestWholeScaleHalvesUp) {
    const std::pair<int32_t, int32_t> cases[] = {{96, 1},  {120, 1}, {143, 1}, {144, 2},
                                                 {192, 2}, {240, 3}, {0, 1}};
    for (const auto& [pixelsPerInch, scale] : cases)
        EXPECT_EQ(ScaleOfResolution(pixelsPerInch), scale) << pixelsPerInch << " dpi";
}

// Device pixels to scene pixels round down on either side of the origin: the
// pointer held left of the primary monitor is in the scene's column -1 first.
TEST(ScenePixelOfTest, RoundsDownOnEitherSideOfTheOrigin) {
    struct Case {
        int32_t device, scale, scene;
    };
    const Case cases[] = {{0, 2, 0},   {1, 2, 0},   {2, 2, 1}, {-1, 2, -1},
                          {-2, 2, -1}, {-3, 2, -2}, {7, 1, 7}, {-7, 1, -7}};
    for (const Case& c : cases)
        EXPECT_EQ(ScenePixelOf(c.device, c.scale), c.scene) << c.device << " at " << c.scale;
}

// Edges are scaled, not sizes, so that controls that touch in the layout touch on
// the screen at any resolution; a form without a layout resolution takes them as given.
TEST_F(ControlsTest, ScaledControlsThatTouchStillTouch) {
    auto* left = new TGroupBox(form_.get());
    auto* right = new TGroupBox(form_.get());
    left->SetBounds(13, 7, 37, 21);
    right->SetBounds(50, 7, 37, 21);
    EXPECT_EQ(WidgetOf(*left).geometry().right() + 1, WidgetOf(*right).geometry().left());
    EXPECT_EQ(left->Width(), 37);  // the layout's own units stay as given
    ASSERT_EQ(ScreenPixelsPerInch(), 96) << "the form's expected width is for 96 pixels per inch";
    EXPECT_EQ(WidgetOf(*form_).width(), 320);  // 400 at 120 pixels per inch

    TForm unscaled(nullptr);
    auto* box = new TGroupBox(&unscaled);
    box->SetBounds(13, 7, 37, 21);
    EXPECT_EQ(WidgetOf(*box).geometry(), QRect(13, 7, 37, 21));
}

}  // namespace
