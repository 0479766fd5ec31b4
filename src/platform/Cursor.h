// The mouse pointer's display count: the pointer is hidden over every window of
// the program while the count is below zero, shown otherwise.
#pragma once

#include <cstdint>

#ifdef _WIN32
// ShowCursor is the system's own.
#include <windows.h>
#else
// Raises (show = true) or lowers the count by one and returns the new count.
int32_t ShowCursor(bool show);

// Shows or hides the pointer by the count; the application calls it once the
// toolkit has started.
void ApplyCursorDisplayCount();
#endif

int32_t CursorDisplayCount();
