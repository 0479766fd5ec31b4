// What a window manager may offer on a form's caption bar, said in the Motif
// window manager hints that most X11 window managers read: the toolkit states
// only which buttons to draw, and leaves every action allowed.
#pragma once

#include <cstdint>

struct CaptionButtons {
    bool close = false;
    bool minimize = false;
    bool maximize = false;
};

// Replaces the window's hints, on the toolkit's X connection, so that they allow
// moving and resizing and, of the caption buttons, those given, both as buttons
// and as actions. Call once the native window exists and before it is shown;
// nothing happens off X11.
void OfferOnlyCaptionButtons(uint32_t window, CaptionButtons buttons);
