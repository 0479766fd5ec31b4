// Real input through the XTest extension: key presses by keysym, pointer moves
// and button presses, as the X server would get them from a person.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <utility>

#include "XSession.h"

// Each call waits until the server has handled the event. Throws
// std::runtime_error when the keysym has no key on the keyboard map.
void PressKey(const XSession& x, KeySym key);
void ReleaseKey(const XSession& x, KeySym key);
// Press, then release.
void TapKey(const XSession& x, KeySym key);

// Screen coordinates.
void MovePointer(const XSession& x, int screenX, int screenY);
// Where the pointer is, in screen coordinates.
std::pair<int, int> PointerPosition(const XSession& x);
// Buttons 1 (left), 2 (middle), 3 (right), 4 and 5 (wheel).
void PressButton(const XSession& x, unsigned int button);
void ReleaseButton(const XSession& x, unsigned int button);
void ClickButton(const XSession& x, unsigned int button);

// Whether another client holds a grab of the pointer, or of the keyboard: found by
// trying to grab it, and letting go at once on success.
bool PointerIsGrabbed(const XSession& x);
bool KeyboardIsGrabbed(const XSession& x);
