// Where the compositor, not the program, decides who has the keyboard (Wayland):
// a full-screen form that cannot be ended by a key must not be left running.
#pragma once

class TForm;

// Watches whether any window of the program has the keyboard while the form is
// shown. A form that never gets it within seconds of its first frame (a desktop
// shell holding it, as GNOME's overview does) ends the program with status 0 and
// one line on stderr; losing it to another program later (a key the desktop kept
// for itself, such as Super) reaches the form as a key press.
void WatchKeyboardFocus(TForm& form);
