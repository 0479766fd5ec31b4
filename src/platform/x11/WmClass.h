// Window classes on the X display: the class half of WM_CLASS, which other
// programs read to find a window, set on a window and searched for among all of
// the display's windows.
#pragma once

#include <cstdint>
#include <string>

// Sets the window's WM_CLASS ("instance\0class\0") on the toolkit's X
// connection; nothing happens off X11.
void SetWmClass(uint32_t window, const std::string& instance, const char* className);

// A window of the class among all windows of the display, shown or hidden, of
// any program: on the toolkit's connection once it runs on X11, else on a
// connection of its own to the display DISPLAY names. 0 when there is none or no
// X server answers.
uint32_t FindWindowOfClass(const char* className);
