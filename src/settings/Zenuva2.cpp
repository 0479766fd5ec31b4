#include "Zenuva2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {
    SetCaption("設定です");
    SetFormStyle(fsStayOnTop);
    // The class is named once the window flags are final: changing them later
    // would make a new native window without it.
    SetWindowClassName("TForm2");
    FormCreate(this);
}

void TForm2::FormCreate(TObject* /*Sender*/) {}
