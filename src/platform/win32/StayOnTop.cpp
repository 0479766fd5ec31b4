// Keeping the program's windows above every other: on Windows the system does it
// for topmost windows, which stay above all windows that are not. The saver's
// windows made so far become topmost; the dialog is topmost by its form style.
#include "StayOnTop.h"

#include <windows.h>

namespace {

BOOL CALLBACK MakeTopmost(HWND window, LPARAM) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

}  // namespace

void StayOnTop() { EnumThreadWindows(GetCurrentThreadId(), &MakeTopmost, 0); }
