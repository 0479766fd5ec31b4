// The desktop's scale on X11: how many device pixels wide each of the scene's
// pixels is drawn, as GNOME and KDE at 200 % ask programs through Xft.dpi. On
// Wayland the compositor scales each window itself (Screen.cpp).
#pragma once

#include <cstdint>

// Xft.dpi / 96 rounded to the nearest whole number, halves up (144 dpi is 2), at
// least 1; 1 on Wayland, without a screen, and where a test or a host's window
// set the screen's size.
int32_t DesktopScale();
