// Check boxes and radio buttons: the system's BUTTON control in its ticking
// styles, with their click events raised by changes of state.
#include "CheckBox.h"

#include "Form.h"
#include "Win32Window.h"

namespace {

bool IsTicked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Tick(HWND button, bool ticked) {
    SendMessageW(button, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

class CheckBoxWindow final : public NativeWindow {
  public:
    CheckBoxWindow(TCheckBox& box, const TControlParent& parent)
        : NativeWindow(CreateChildWindow(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP,
                                         parent.Container(), parent.Form()->Window())),
          box_(box) {}

    // The system ticks or clears the box before it reports the click.
    void Command(WORD code) override {
        if (code == BN_CLICKED && box_.OnClick) box_.OnClick(&box_);
    }

  private:
    TCheckBox& box_;
};

class RadioButtonWindow final : public NativeWindow {
  public:
    RadioButtonWindow(TRadioButton& button, const TControlParent& parent)
        : NativeWindow(CreateChildWindow(L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP,
                                         parent.Container(), parent.Form()->Window())),
          button_(button) {}

    // The system reports every click, also on the button already ticked; only a
    // click that ticks it is a change.
    void Command(WORD code) override {
        if (code == BN_CLICKED && !ticked) button_.SetChecked(true);
    }

    // The state the program last knew, to tell a change from a repeated click.
    bool ticked = false;

  private:
    TRadioButton& button_;
};

TCheckBox::TCheckBox(const TControlParent& parent)
    : TControlOf(parent, new CheckBoxWindow(*this, parent)) {}

void TCheckBox::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Native().Handle(), caption);
}

std::string TCheckBox::Caption() const { return WindowText(Native().Handle()); }

void TCheckBox::SetChecked(bool checked) {
    if (checked == Checked()) return;
    Tick(Native().Handle(), checked);
    if (OnClick) OnClick(this);
}

bool TCheckBox::Checked() const { return IsTicked(Native().Handle()); }

TRadioButton::TRadioButton(const TControlParent& parent)
    : TControlOf(parent, new RadioButtonWindow(*this, parent)) {}

void TRadioButton::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Native().Handle(), caption);
}

std::string TRadioButton::Caption() const { return WindowText(Native().Handle()); }

void TRadioButton::SetChecked(bool checked) {
    RadioButtonWindow& self = Native();
    const bool wasTicked = self.ticked;
    Tick(self.Handle(), checked);
    self.ticked = checked;
    if (!checked || wasTicked) return;
    // The radio buttons of one parent are one group: the others are cleared.
    for (HWND sibling = GetWindow(GetParent(self.Handle()), GW_CHILD); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        auto* other = dynamic_cast<RadioButtonWindow*>(NativeWindow::Of(sibling));
        if (!other || other == &self) continue;
        Tick(sibling, false);
        other->ticked = false;
    }
    if (OnClick) OnClick(this);
}

bool TRadioButton::Checked() const { return IsTicked(Native().Handle()); }
