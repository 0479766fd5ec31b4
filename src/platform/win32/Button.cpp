// The push button: the system's BUTTON control.
#include "Button.h"

#include "Form.h"
#include "Win32Window.h"

// Wraps the system's push button: a click that the form's window procedure receives as WM_COMMAND
// goes through Command to OnClick, and the caption is kept only as the window's text.
class ButtonWindow final : public NativeWindow {
  public:
    ButtonWindow(TButton& button, const TControlParent& parent)
        : NativeWindow(CreateChildWindow(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, parent.Container(),
                                         parent.Form()->Window())),
          button_(button) {}

    void Command(WORD code) override {
        if (code == BN_CLICKED && button_.OnClick) button_.OnClick(&button_);
    }

  private:
    TButton& button_;
};

// The window receives *this before the button is fully built, so its constructor only binds the
// reference; TControl's destructor deletes the window.
TButton::TButton(const TControlParent& parent)
    : TControlOf(parent, new ButtonWindow(*this, parent)) {}

void TButton::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Native().Handle(), caption);
}

std::string TButton::Caption() const { return WindowText(Native().Handle()); }
