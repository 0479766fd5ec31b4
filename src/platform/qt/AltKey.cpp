// The press's native scan code is its X keycode, which the X11 layer looks up.
#include "AltKey.h"

#include <QKeyEvent>

#include "AltKeycode.h"
#include "VirtualKeys.h"

uint16_t VirtualKeyOf(const QKeyEvent& press) {
    return IsAltKey(press.nativeScanCode()) ? VK_MENU : VirtualKeyFromQtKey(press.key());
}
