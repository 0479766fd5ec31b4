// The keyboard and pointer grabs of a window, made on the toolkit's X
// connection, and what the X events the toolkit receives say about them.
#pragma once

#include <cstdint>

// Each true only when the server answers GrabSuccess: anything else
// (AlreadyGrabbed, NotViewable, Frozen, InvalidTime) leaves the device to
// others. False off X11.
bool GrabKeyboard(uint32_t window);
// The pointer's presses, releases, crossings and moves then go to the window.
bool GrabPointer(uint32_t window);
// Lets go of the grabs named, and sends the requests at once.
void Ungrab(bool keyboard, bool pointer);

// What an event says about a window's grabs.
enum class GrabNews {
    None,
    WindowUnmapped,  // the server dropped the window's grabs with its mapping
    WindowMapped,    // the window may be grabbed again
    KeyboardFreed,   // another client's keyboard grab ended
    PointerFreed,    // pointer events reach the program: whoever held the pointer let go
};
// eventType is the toolkit's name for the kind of the native event; events
// other than X events say nothing.
GrabNews GrabNewsIn(const char* eventType, const void* event, uint32_t window);
