// Keeping the program's windows above every other: a window another program maps
// or raises while the saver runs is put back under them at once.
#pragma once

// Starts watching the display's top-level windows. The program's shown windows
// are raised again, the main form first and its dialogs last, whenever another
// window comes above them.
void StayOnTop();
