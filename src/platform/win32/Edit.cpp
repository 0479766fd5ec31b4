// The edit box: the system's EDIT control, in a background colour of its own.
#include "Edit.h"

#include "Form.h"
#include "Win32Window.h"

class EditWindow final : public NativeWindow {
  public:
    explicit EditWindow(const TControlParent& parent)
        : NativeWindow(CreateChildWindow(L"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
                                         parent.Container(), parent.Form()->Window())) {}
    ~EditWindow() override {
        if (brush) DeleteObject(brush);
    }

    HBRUSH Colours(HDC dc) override {
        SetBkColor(dc, colour);
        return brush;
    }
    // Without auto-select the caret goes to the end of the text instead.
    void FocusedByTab() override {
        const int end = GetWindowTextLengthW(Handle());
        SendMessageW(Handle(), EM_SETSEL, autoSelect ? 0 : end, end);
    }

    COLORREF colour = 0;
    HBRUSH brush = nullptr;
    bool autoSelect = true;
};

TEdit::TEdit(const TControlParent& parent) : TControlOf(parent, new EditWindow(parent)) {
    SetColor(color_);
}

void TEdit::SetText(const std::string& text) { SetWindowTextUtf8(Native().Handle(), text); }

std::string TEdit::Text() const { return WindowText(Native().Handle()); }

void TEdit::SetColor(TColor colour) {
    color_ = colour;
    EditWindow& edit = Native();
    if (edit.brush) DeleteObject(edit.brush);
    // TColor has the layout of the system's COLORREF.
    edit.colour = colour;
    edit.brush = CreateSolidBrush(colour);
    InvalidateRect(edit.Handle(), nullptr, TRUE);
}

void TEdit::SetAutoSelect(bool on) { Native().autoSelect = on; }
