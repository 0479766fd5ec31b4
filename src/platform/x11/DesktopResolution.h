// The resolution an X11 desktop asks its programs to lay out for: Xft.dpi in the
// X resources on the root window, as xrdb leaves them and as GNOME and KDE set
// them at 150 and 200 %, read through any connection: the display module's own
// (its toolkit has no display), and the toolkit's, which reads it itself only
// once at its start.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string_view>

// The value of Xft.dpi in resources as the RESOURCE_MANAGER property holds them
// (one "name:\tvalue" a line), rounded to a whole number; none where the line is
// missing or its value is not a positive number.
std::optional<int32_t> XftDotsPerInch(std::string_view resources);

// The desktop's whole scale on the display: Xft.dpi by the program's rule, 1
// where the root window has no resources or they set no Xft.dpi.
int32_t DesktopScaleOf(xcb_connection_t* connection, xcb_window_t root);
