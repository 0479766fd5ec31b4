// The desktop's scale on the toolkit's X display, kept up to date: the toolkit
// reads Xft.dpi only once at its start, while a desktop set to another scale
// writes new resources on the root window at once.
#pragma once

#include <cstdint>
#include <functional>

// Xft.dpi on the first screen's root window by the program's rule (1 without
// it), read when first asked and again whenever the root's resources change; 1
// off X11.
int32_t ToolkitDesktopScale();

// Calls back after new resources have changed the scale (one listener: a later
// call replaces it).
void OnToolkitDesktopScaleChange(std::function<void()> changed);
