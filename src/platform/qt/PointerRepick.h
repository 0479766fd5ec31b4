// A full-screen window mapped under a resting pointer, on a compositor that does
// not look again which window the pointer is over until it moves (mutter): the
// window gets no pointer entry, and the pointer image it sets (the hidden one)
// shows only from an entry on.
#pragma once

class QWidget;

// On Wayland, gives the window a transparent pixel of its own for a moment after
// its first frame: a new part of a window makes the compositor look again what
// lies under the pointer, and the pointer enters the window at once.
void RepickPointerAfterFirstFrame(QWidget& window);
