// The group box: the system's BUTTON control in the group-box style, made the
// parent of its controls. The system's group box does not pass its children's
// notifications on, so it forwards them to the form, which hands them to the
// control they are about.
#include "GroupBox.h"

#include "Form.h"
#include "Win32Window.h"

class GroupBoxWindow final : public NativeWindow {
  public:
    explicit GroupBoxWindow(const TControlParent& parent)
        : NativeWindow(CreateChildWindow(L"BUTTON", BS_GROUPBOX, parent.Container(),
                                         parent.Form()->Window())) {
        // Tab navigation goes into the box's controls.
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                          GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        systemProcedure_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }

    ~GroupBoxWindow() override {
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure_));
    }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<GroupBoxWindow*>(NativeWindow::Of(window));
        switch (message) {
            case WM_COMMAND:
            case WM_NOTIFY:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
            case WM_CTLCOLORBTN: return SendMessageW(GetParent(window), message, wParam, lParam);
        }
        return CallWindowProcW(self->systemProcedure_, window, message, wParam, lParam);
    }

    WNDPROC systemProcedure_ = nullptr;
};

TGroupBox::TGroupBox(const TControlParent& parent)
    : TControlOf(parent, new GroupBoxWindow(parent)) {}

void TGroupBox::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(Native().Handle(), caption);
}

std::string TGroupBox::Caption() const { return WindowText(Native().Handle()); }
