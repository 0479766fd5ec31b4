// Toolkit keys to the virtual-key codes the key handlers compare with.
#include <gtest/gtest.h>

#include <Qt>

#include "VirtualKeys.h"

namespace {

TEST(VirtualKeysTest, MapsKeysToTheirCodes) {
    const struct {
        int qtKey;
        uint16_t code;
    } cases[] = {
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_A, 'A'},
        {Qt::Key_Z, 'Z'},
        {Qt::Key_0, '0'},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_F1, VK_F1},
        {Qt::Key_F10, VK_F10},
        {Qt::Key_F12, 0x7B},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Space, VK_SPACE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey), c.code) << c.qtKey;
}

// Any key press ends the saver but Alt: no other key may ever look like Alt.
TEST(VirtualKeysTest, OnlyAltIsAlt) {
    for (int key : {int(Qt::Key_AltGr), int(Qt::Key_Meta), int(Qt::Key_Super_L),
                    int(Qt::Key_Mode_switch), int(Qt::Key_unknown), 0x01001234, 0x12})
        EXPECT_NE(VirtualKeyFromQtKey(key), VK_MENU) << key;
}

}  // namespace
