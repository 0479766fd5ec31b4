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

class NativeWindow;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };

// The buttons of the caption bar: a set of these bits; 0 is a caption bar with none.
using TBorderIcons = uint32_t;
constexpr TBorderIcons biSystemMenu = 1u << 0;  // the window menu and the close button
constexpr TBorderIcons biMinimize = 1u << 1;
constexpr TBorderIcons biMaximize = 1u << 2;

class TForm : public TComponent {
  public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void SetCaption(const std::string& caption);
    void SetWindowState(TWindowState state);
    TWindowState WindowState() const { return windowState_; }
    void SetBorderStyle(TBorderStyle style);
    void SetFormStyle(TFormStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetColor(TColor colour);
    TColor Color() const { return color_; }
    void SetBorderIcons(TBorderIcons icons);
    // Whether the caption bar offers the button: a borderless form offers none.
    bool Offers(TBorderIcons icon) const { return borderStyle_ != bsNone && (borderIcons_ & icon); }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool KeyPreview() const { return keyPreview_; }
    // Hiding the active form makes the main form active, as the desktop does when
    // an active window goes away.
    void SetVisible(bool visible);
    bool Visible() const;

    // The resolution the form was laid out at. Once set, the form's client size and
    // font height, and its controls' bounds, are given in pixels at this resolution
    // and scaled to the screen's; 0 (the default) takes them as they are. The
    // form's position on the screen is never scaled: it stays where it was put.
    void SetPixelsPerInch(int32_t designPixelsPerInch);
    // A length of the layout in screen pixels.
    int32_t ScaleToScreen(int32_t designLength) const;
    // The outer top-left corner on the screen, and the size inside the frame.
    void SetPosition(int32_t left, int32_t top);
    void SetClientSize(int32_t width, int32_t height);
    // The font of the form and its controls; the height is that of the characters,
    // in pixels of the layout. A font the system lacks is replaced by one of the
    // same metrics where there is one.
    void SetFont(const std::string& name, int32_t pixelHeight);

    // Makes the form visible, in its window state, and brings it to the front
    // with the keyboard focus.
    void Show();
    void Close();
    // Makes the form the active window, which takes the keyboard.
    void SetFocus();

    std::function<void(TObject* sender, uint16_t& key, TShiftState shift)> OnKeyDown;
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x,
                       int32_t y)>
        OnMouseDown;
    // Pointer movements over the form itself, outside its controls: while the
    // form holds the pointer, also those over other windows and other monitors,
    // in the form's coordinates.
    std::function<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)> OnMouseMove;
    // Reports a pointer movement to a point of the screen to OnMouseMove.
    void ReportMouseMoveAt(int32_t screenX, int32_t screenY);
    // Reports a key pressed in a window that stands in for the form (a monitor's
    // cover) to OnKeyDown, as if the form had had the keyboard.
    void ReportKeyDown(uint16_t key, TShiftState shift);
    // Asked before the window closes on a request from outside (the window
    // manager's close button, or its minimize button where the form offers none);
    // clearing canClose keeps the form as it is.
    std::function<void(TObject* sender, bool& canClose)> OnCloseQuery;

    // The window the form's controls live in, for the platform layer.
    NativeWindow& Window() const;

    // Names the window's class for other programs (on X11 its WM_CLASS), so that a
    // window of this class can be found from another process while it exists,
    // shown or hidden. Call once the form's window flags are final.
    void SetWindowClassName(const char* className);

  private:
    // Each platform layer defines these: showing the window in its state, and
    // giving it the flags of its style and caption buttons.
    void ApplyWindowState();
    void ApplyWindowFlags();

    struct Impl;
    std::unique_ptr<Impl> d;
    TWindowState windowState_ = wsNormal;
    TBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TColor color_ = 0x00F0F0F0;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    int32_t designPixelsPerInch_ = 0;
    std::string windowClassName_;
    bool keyPreview_ = false;
};
