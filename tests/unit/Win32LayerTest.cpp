// The Win32 layer's event semantics, driven with the system's own messages: key
// codes and the lone Tab, key preview, the ticking controls' click events, the
// arrow control's changing event at a limit, and the pointer on the image.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "Application.h"
#include "CheckBox.h"
#include "Edit.h"
#include "Fonts.h"
#include "Form.h"
#include "GroupBox.h"
#include "Image.h"
#include "UpDown.h"
#include "Win32Application.h"
#include "Win32Window.h"

namespace {

// Drives real native windows through a fixture that builds an application and a shown form for
// each test. Input goes in as window messages, either posted and run through the message loop or
// sent straight to a window's procedure. The tests then compare what the handlers counted or
// recorded, and the state of the controls, with what is expected. Keys that reach the form gather
// in one shared list, so a test that presses several keys in turn clears it before each.
int argc = 1;
char programName[] = "zenuva";
char* argv[] = {programName, nullptr};

class Win32LayerTest : public ::testing::Test {
  protected:
    // The GUI is started before the form is made, and the form is shown before any test asks for a
    // handle. Draining the queue at the end keeps messages caused by showing the form out of the
    // test's own input.
    Win32LayerTest() : app_(argc, argv) {
        app_.StartGui();
        form_ = new TForm(&app_);
        form_->SetClientSize(300, 200);
        form_->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { keys_.push_back(key); };
        form_->Show();
        ProcessPendingMessages();
    }

    HWND FormHandle() const { return form_->Window().Handle(); }
    static HWND HandleOf(const TControl& control) { return control.Window().Handle(); }

    // A key pressed while the window has the keyboard, as the system posts it.
    void Press(HWND window, UINT message, WPARAM key) {
        // Posted, not sent, so the key passes through the message loop as typed input does; a sent
        // message would skip whatever the loop does before dispatch. The 1 is a repeat count of
        // one.
        PostMessageW(window, message, key, 1);
        ProcessPendingMessages();
    }
    // Takes client coordinates. Sending names the receiving window directly, so no hit test by the
    // system picks another one.
    void Click(HWND window, int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
        ProcessPendingMessages();
    }

    TApplication app_;
    TForm* form_;
    std::vector<uint16_t> keys_;
};

TEST_F(Win32LayerTest, KeysReachTheFormAsVirtualKeysExceptTheLoneTab) {
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        bool reaches;
    } cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, true},
        {"letter", WM_KEYDOWN, 'Q', true},
        {"Alt as a system key", WM_SYSKEYDOWN, VK_MENU, true},
        {"F10 as a system key", WM_SYSKEYDOWN, VK_F10, true},
        {"lone Tab", WM_KEYDOWN, VK_TAB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keys_.clear();
        Press(FormHandle(), c.message, c.key);
        // Comparing the whole list catches a key delivered twice as well as one that is lost.
        EXPECT_EQ(keys_, c.reaches ? std::vector<uint16_t>{static_cast<uint16_t>(c.key)}
                                   : std::vector<uint16_t>{});
    }
}

TEST_F(Win32LayerTest, AKeyInAControlReachesTheFormOnlyWithKeyPreview) {
    auto* edit = new TEdit(form_);
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview" : "no preview");
        form_->SetKeyPreview(preview);
        keys_.clear();
        Press(HandleOf(*edit), WM_KEYDOWN, 'A');
        EXPECT_EQ(keys_.size(), preview ? 1u : 0u);
    }
}

TEST_F(Win32LayerTest, TabMovesTheFocusInTabOrderIntoGroupBoxes) {
    auto* box = new TGroupBox(form_);
    box->SetBounds(0, 0, 200, 100);
    auto* inBox = new TEdit(box);
    auto* first = new TEdit(form_);
    // This edit is created after the box, so its place ahead of the box comes from the explicit
    // order, not from creation.
    first->SetTabOrder(0);
    box->SetTabOrder(1);
    SetFocus(HandleOf(*first));
    Press(HandleOf(*first), WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), HandleOf(*inBox));
    EXPECT_TRUE(keys_.empty());
}

TEST_F(Win32LayerTest, CheckBoxRaisesClickOnEveryChangeOfState) {
    auto* box = new TCheckBox(form_);
    box->SetBounds(0, 0, 20, 20);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    SendMessageW(HandleOf(*box), BM_CLICK, 0, 0);
    EXPECT_TRUE(box->Checked());
    box->SetChecked(true);  // no change
    box->SetChecked(false);
    // One click from the message that ticks the box, none from setting it to true again, one from
    // unticking it: two.
    EXPECT_EQ(clicks, 2);
}

TEST_F(Win32LayerTest, RadioButtonRaisesClickOnlyWhenItBecomesTicked) {
    auto* one = new TRadioButton(form_);
    auto* two = new TRadioButton(form_);
    two->SetBounds(0, 0, 20, 20);
    one->SetChecked(true);
    int clicks = 0;
    two->OnClick = [&](TObject*) { ++clicks; };
    SendMessageW(HandleOf(*two), BM_CLICK, 0, 0);
    // The second click finds the button already ticked, so the count stays at 1.
    SendMessageW(HandleOf(*two), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(two->Checked());
    EXPECT_FALSE(one->Checked());
}

TEST_F(Win32LayerTest, ArrowClicksRaiseChangingBeforeTheStepAlsoAtALimit) {
    auto* arrows = new TUpDown(form_);
    arrows->SetBounds(0, 0, 40, 20);
    arrows->SetMax(10);
    arrows->SetPosition(9);
    std::vector<int16_t> seen;
    arrows->OnChanging = [&](TObject*, bool&) { seen.push_back(arrows->Position()); };
    RECT size;
    GetClientRect(HandleOf(*arrows), &size);
    const int right = size.right * 3 / 4, left = size.right / 4, middle = size.bottom / 2;
    Click(HandleOf(*arrows), right, middle);
    Click(HandleOf(*arrows), right, middle);  // against Max
    Click(HandleOf(*arrows), left, middle);
    // The handler sees the position before each step: 9 going to 10, 10 held by the maximum, then
    // 10 going back to 9.
    EXPECT_EQ(seen, (std::vector<int16_t>{9, 10, 10}));
    EXPECT_EQ(arrows->Position(), 9);
}

TEST_F(Win32LayerTest, PointerOnTheImageMovesOnlyOnAChangeAndPressesReachNoHandler) {
    auto* image = new TImage(form_);
    image->SetWidth(100);
    image->SetHeight(100);
    std::vector<std::pair<int32_t, int32_t>> moves;
    image->OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        moves.emplace_back(x, y);
    };
    int presses = 0;
    form_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { ++presses; };
    HWND surface = FindWindowExW(FormHandle(), nullptr, L"ZenuvaImage", nullptr);
    // The messages below need this handle, so the test stops here without it.
    ASSERT_TRUE(surface);
    for (LPARAM at : {MAKELPARAM(5, 6), MAKELPARAM(5, 6), MAKELPARAM(7, 6)})
        SendMessageW(surface, WM_MOUSEMOVE, 0, at);
    Click(surface, 7, 6);
    // The repeated 5, 6 adds no second entry.
    EXPECT_EQ(moves, (std::vector<std::pair<int32_t, int32_t>>{{5, 6}, {7, 6}}));
    EXPECT_EQ(presses, 0);
    Click(FormHandle(), 150, 150);  // beside the image
    // This press proves the form's handler is connected, so the zero above means something.
    EXPECT_EQ(presses, 1);
}

TEST(Win32FontTest, TheDialogFontOrAJapaneseStandInIsFound) {
    // Only a non-empty name is required, since the face found depends on the fonts installed.
    EXPECT_FALSE(AvailableFace("ＭＳ Ｐゴシック").empty());
}

}  // namespace
