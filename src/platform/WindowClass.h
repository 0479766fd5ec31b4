// Window classes visible to other programs: the settings dialog names its window's
// class, and a new start looks for a window of that class to find a running copy.
#pragma once

#include <cstdint>

#ifdef _WIN32
// FindWindowA is the system's own.
#include <windows.h>
#else
using HWND = uintptr_t;

// Looks for a window of the class among all windows of the display, shown or
// hidden, of any program; the window name is not compared and must be null.
// Returns the window, or 0 when there is none.
HWND FindWindowA(const char* className, const char* windowName);
#endif
