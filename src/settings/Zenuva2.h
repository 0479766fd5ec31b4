// The settings dialog: a small stay-on-top window whose controls write straight
// into the saver window's scene fields. Its window class "TForm2" tells a new
// start that a copy of the saver is already running.
#pragma once

#include <cstdint>

#include "Form.h"

class TForm2 : public TForm {
public:
    explicit TForm2(TComponent* Owner);

    void FormCreate(TObject* Sender);
};

extern TForm2* Form2;
