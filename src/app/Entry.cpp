// The entry's algorithm: the run mode from the command line, the running copy
// check, and the start of the saver with its two windows.
#include "Entry.h"

#include "Application.h"
#include "Cursor.h"
#include "InputHold.h"
#include "MonitorCovers.h"
#include "SingleInstance.h"
#include "StayOnTop.h"
#include "WindowClass.h"
#include "Zenuva1.h"
#include "Zenuva2.h"

namespace {
// The selection a running saver holds on its display.
constexpr const char* kSingleInstanceSelection = "_ZENUVA_SAVER";

// What the saver does on a desktop, beside drawing its scene: the saver window
// holds the keyboard and the pointer, stays above windows mapped later, and
// blacks out the other monitors. A host that shows the scene in a window of
// its own does none of this.
void StartDesktopBehaviours(TForm1& saver) {
    HoldInputFor(saver);
    StayOnTop();
    CoverOtherMonitors(saver);
}
}  // namespace

int SaverMain() {
    try {
        Application->Initialize();
        // Exact, case-sensitive comparisons of the whole first argument.
        if (ParamStr(1) == "/s" || ParamStr(1) == "-s") {
            // A running copy keeps its dialog's window, shown or hidden.
            if (FindWindowA(kDialogWindowClass, nullptr)) return 0;
            // The window check leaves a gap between two starts at the same
            // moment; the claim closes it.
            if (!ClaimSingleInstance(kSingleInstanceSelection)) return 0;
            ShowCursor(false);
            Application->CreateForm(Form1);
            StartDesktopBehaviours(*Form1);
            Application->CreateForm(Form2);
        }
        Application->Run();
    } catch (const std::exception& e) {
        // Beyond the program's own exceptions, any standard one (out of memory,
        // say) is shown the same way rather than ending the program abnormally.
        Application->ShowException(e);
    }
    return 0;
}
