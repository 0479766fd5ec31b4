// A push button with a caption.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

class ButtonWindow;

class TButton : public TControlOf<ButtonWindow> {
  public:
    explicit TButton(const TControlParent& parent);

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    // Raised when the button is pressed and released with the pointer on it, or
    // pressed from the keyboard while it has the focus.
    std::function<void(TObject* sender)> OnClick;
};
