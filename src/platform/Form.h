// A top-level window with the properties and events the program's forms use.
// Key presses reach OnKeyDown as Windows virtual-key codes; with KeyPreview on,
// the form sees them before its focused control does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Color.h"
#include "Component.h"

class QWidget;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };

class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void SetCaption(const std::string& caption);
    void SetWindowState(TWindowState state);
    TWindowState WindowState() const { return windowState_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetFormStyle(TFormStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetColor(TColor colour);
    TColor Color() const { return color_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool KeyPreview() const { return keyPreview_; }
    void SetVisible(bool visible);
    bool Visible() const;

    // Makes the form visible, in its window state, and brings it to the front
    // with the keyboard focus.
    void Show();
    void Close();

    std::function<void(TObject* sender, uint16_t& key, TShiftState shift)> OnKeyDown;
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x,
                       int32_t y)>
        OnMouseDown;

    // The window the form's controls live in.
    QWidget* Widget() const;

    // Names the window's class for other programs (on X11 its WM_CLASS), so that a
    // window of this class can be found from another process while it exists,
    // shown or hidden. Call once the form's window flags are final.
    void SetWindowClassName(const char* className);

private:
    void ApplyWindowState();

    struct Impl;
    std::unique_ptr<Impl> d;
    TWindowState windowState_ = wsNormal;
    TBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TColor color_ = 0x00F0F0F0;
    bool keyPreview_ = false;
};
