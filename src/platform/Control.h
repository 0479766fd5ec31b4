// The base of the controls inside a form: a child window of a form or of a group
// box, placed in the form's layout units, with a place in the keyboard's tab order.
#pragma once

#include <cstdint>

#include "Component.h"

// The window of a form or control; each platform layer defines it.
class NativeWindow;
class TForm;
class TGroupBox;

// Where a control goes: straight into a form, or into a group box of one. The
// parent owns the control, so a group box takes its controls with it.
class TControlParent {
  public:
    // Implicit, so that a control is made as `new TEdit(groupBox)`.
    TControlParent(TForm* form);
    TControlParent(TGroupBox* groupBox);

    TComponent* Owner() const { return owner_; }
    // The window the control's own window goes into.
    NativeWindow& Container() const { return *container_; }
    // The form whose layout units the control is placed in.
    TForm* Form() const { return form_; }

  private:
    TComponent* owner_;
    NativeWindow* container_;
    TForm* form_;
};

class TControl : public TComponent {
  public:
    ~TControl() override;

    // In the form's layout units, relative to the parent's top-left corner.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // The place among the parent's controls when Tab moves the focus; a group box's
    // controls come in the place of the group box.
    void SetTabOrder(int32_t order);

    // The control's own window, for the platform layer.
    NativeWindow& Window() const { return *window_; }
    TForm* Form() const { return form_; }

  protected:
    // Takes ownership of the window, which must have been made as a child of
    // parent.Container().
    TControl(const TControlParent& parent, NativeWindow* window);

  private:
    // Puts the control's window at the place, in screen pixels inside its parent;
    // each platform layer defines it.
    void PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height);

    TForm* form_;
    NativeWindow* window_;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t tabOrder_ = 0;
};

// A control whose window is of the platform layer's class ControlWindow: the
// control's own code reaches its window with that type.
template <class ControlWindow>
class TControlOf : public TControl {
  protected:
    TControlOf(const TControlParent& parent, ControlWindow* window)
        : TControl(parent, window), native_(window) {}
    ControlWindow& Native() const { return *native_; }

  private:
    ControlWindow* native_;
};
