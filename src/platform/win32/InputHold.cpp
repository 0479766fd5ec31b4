// Holding the input for the full-screen form on Windows needs no grab: the saver's
// window is the foreground window, so the keyboard goes to it, and it covers the
// primary monitor (the covers the others), so the pointer moves over the program's
// own windows. SetCapture would add nothing: without a button held down it only
// captures the pointer over the capturing window itself. While the dialog shows,
// it is the foreground window and gets the keyboard and the pointer as it should.
#include "InputHold.h"

void HoldInputFor(TForm& /*form*/) {}
void ForgetInputHoldFor(const TForm& /*form*/) {}
void UpdateInputHold() {}
