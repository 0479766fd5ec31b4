// A surface shared with the X server (SharedSurface.h) for one of the toolkit's
// own windows, on the toolkit's X connection.
#pragma once

#include <cstdint>
#include <memory>

#include "SharedSurface.h"

// A surface of the given size shown in the window, each of its pixels scale x
// scale of the window's; none off X11 and wherever SharedSurface::Create makes
// none.
std::unique_ptr<SharedSurface> SharedSurfaceForToolkitWindow(uint32_t window, int32_t width,
                                                             int32_t height, int32_t scale);
