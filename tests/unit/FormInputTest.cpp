// How key presses and pointer events reach a form's and an image's handlers.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <vector>

#include "Form.h"
#include "Image.h"
#include "NativeWindow.h"
#include "VirtualKeys.h"

namespace {

// Checks input routing by sending synthetic key and mouse events with QTest to the widget behind a
// form, or to a child of it, and comparing what the handlers noted down. A Recorder hooks the
// form's key and mouse-down handlers and appends each call to its lists, so a test can check order
// and count as well as values. The handlers capture its address, so it must stay in place while
// events are being sent.
struct Recorder {
    explicit Recorder(TForm& form) {
        form.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
        form.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
            presses.emplace_back(x, y);
        };
    }
    std::vector<uint16_t> keys;
    std::vector<std::pair<int32_t, int32_t>> presses;
};

// Tab with Shift is held back just as Tab alone is, since Qt uses both to move the focus; with
// Ctrl or Alt held, Tab gets through.
TEST(FormInputTest, EveryKeyButALoneTabReachesTheHandlerAsItsCode) {
    TForm form(nullptr);
    Recorder rec(form);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<uint16_t> codes;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, {'A'}},
        {Qt::Key_Alt, Qt::NoModifier, {VK_MENU}},
        {Qt::Key_F10, Qt::NoModifier, {VK_F10}},
        {Qt::Key_Escape, Qt::NoModifier, {VK_ESCAPE}},
        {Qt::Key_Tab, Qt::NoModifier, {}},
        // A held modifier is a key press of its own first.
        {Qt::Key_Tab, Qt::ShiftModifier, {VK_SHIFT}},
        {Qt::Key_Tab, Qt::ControlModifier, {VK_CONTROL, VK_TAB}},
        {Qt::Key_Tab, Qt::AltModifier, {VK_MENU, VK_TAB}},
    };
    for (const auto& c : cases) {
        // One recorder serves all the rows, so codes left from the last row would spoil the next
        // comparison.
        rec.keys.clear();
        QTest::keyPress(&WidgetOf(form), c.key, c.modifiers);
        EXPECT_EQ(rec.keys, c.codes) << "key " << c.key << " modifiers " << c.modifiers;
    }
}

// With key preview on, the form sees a key before its focused control, once;
// without it, a key typed into a control stays the control's.
TEST(FormInputTest, KeyPreviewShowsTheFormKeysOfItsControlsOnce) {
    TForm form(nullptr);
    Recorder rec(form);
    auto* edit = new QLineEdit(&WidgetOf(form));
    WidgetOf(form).show();
    edit->setFocus();
    // This is the window's own record of its focus child, so it holds even if the desktop never
    // activates the window.
    ASSERT_EQ(WidgetOf(form).focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(rec.keys.empty());
    form.SetKeyPreview(true);
    QTest::keyClick(edit, Qt::Key_C);
    // The code is the capital letter though the text typed is a small c; a second report of the
    // key would make the lists differ.
    EXPECT_EQ(rec.keys, std::vector<uint16_t>{'C'});
    EXPECT_EQ(edit->text(), "bc") << "the control still gets its keys";
}

TEST(FormInputTest, PointerOverTheImageReachesOnlyTheImage) {
    TForm form(nullptr);
    Recorder rec(form);
    TImage image(&form);
    image.SetWidth(100);
    image.SetHeight(80);
    std::vector<std::pair<int32_t, int32_t>> moves;
    image.OnMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) {
        moves.emplace_back(x, y);
    };
    WidgetOf(form).resize(200, 200);
    WidgetOf(form).show();
    // The point (10, 10) lies inside the 100 by 80 image, so this finds the widget that takes its
    // pointer events.
    QWidget* surface = WidgetOf(form).childAt(10, 10);
    ASSERT_NE(surface, nullptr);

    QTest::mouseMove(surface, QPoint(30, 40));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), std::pair(30, 40));

    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(surface, button, Qt::NoModifier, QPoint(30, 40));
    EXPECT_TRUE(rec.presses.empty()) << "a press on the image is the image's own";

    // At (150, 150) the press misses the image but is inside the 200 by 200 form, which shows that
    // the form's handler does work and the empty list above means something.
    QTest::mousePress(&WidgetOf(form), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(rec.presses, (std::vector<std::pair<int32_t, int32_t>>{{150, 150}}));
}

}  // namespace
