// What the screen shows: its pixels, read from the root window as the X server
// holds them, and whether the pointer is drawn at all.
#pragma once

#include "Image.h"
#include "XSession.h"

Image TakeScreenshot(const XSession& x);
// A part of the screen, in screen coordinates; it must lie on the screen.
Image TakeScreenshot(const XSession& x, int left, int top, int width, int height);

// True when the pointer's current image has no visible pixel (every alpha is 0),
// as when a program hides the pointer over its windows.
bool PointerIsBlank(const XSession& x);
