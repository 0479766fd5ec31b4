// The saver's watch: any key but Alt ends it, Alt opens the settings dialog, and a
// mouse movement ends it once the pointer has left both the column and the row of
// the position recorded at the first movement.
#include "Application.h"
#include "Cursor.h"
#include "VirtualKeys.h"
#include "Zenuva1.h"
#include "Zenuva2.h"

void TForm1::FormKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState /*Shift*/) {
    if (Mode == ModeDialog) return;
    if (Key == VK_MENU) {
        ShowCursor(true);
        Form2->Show();
        Form2->SetVisible(true);
        Form2->SetKeyPreview(true);
        Mode = ModeDialog;
        SavedLastSwimmer = LastSwimmer;
        return;
    }
    QuitSaver();
}

void TForm1::FormMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                           int32_t /*X*/, int32_t /*Y*/) {
    Mode = ModeGrace;
}

void TForm1::Image1MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int32_t X, int32_t Y) {
    if (Mode != ModeWatching) return;
    if (FirstMove == 1) {
        StartMouseX = X;
        StartMouseY = Y;
    }
    if (X != StartMouseX && Y != StartMouseY) QuitSaver();
    FirstMove = 0;
}

void TForm1::QuitSaver() {
    Form1->SetWindowState(wsMinimized);
    Form1->Close();
    TerminateProcess(0);
}
