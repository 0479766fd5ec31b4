// The program's shift state from the toolkit's modifiers and held mouse buttons.
#pragma once

#include <Qt>

#include "Component.h"

inline TShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {}) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}
