// Holding the keyboard and the pointer for a full-screen form: while it is the
// only form of the program shown, every key and pointer movement reaches it,
// whichever window has the focus or lies under the pointer.
#pragma once

class TForm;

// The form to hold the input for; it holds it whenever it is shown and no other
// form is. A grab another client holds is retried for a while, then given up:
// the form then works as well as focus alone allows. Where no program may hold
// the input (Wayland), a form the desktop leaves without the keyboard ends, or
// hears of the loss as a key press.
void HoldInputFor(TForm& form);
// A form going away: if it is the held one, nothing is held for it any more.
void ForgetInputHoldFor(const TForm& form);

// Takes or releases the grabs as the forms now stand. Forms call it when they
// are shown or hidden, so that a dialog over the held form gets its own input.
void UpdateInputHold();
