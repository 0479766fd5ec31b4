// Clicks and key presses as a person makes them: handed to the window, which
// finds the control under the pointer or the one with the keyboard focus, as the
// platform's own input does.
#pragma once

#include <QPointF>
#include <QString>
#include <Qt>

#include "Control.h"
#include "Form.h"
#include "UpDown.h"

// A left click at a point of the control, given as fractions of its size.
void ClickControl(const TControl& control, QPointF at = {0.5, 0.5});
// A left click on one of the arrow control's two arrows.
void ClickArrow(const TUpDown& arrows, TUDBtnType button);
// Press and release of a key in the form's window.
void TypeKey(const TForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(const TForm& form, const QString& text);
