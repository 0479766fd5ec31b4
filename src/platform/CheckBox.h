// The two ticking controls: a check box, ticked or clear on its own, and a radio
// button, of which exactly one among the radio buttons of one parent is ticked.
#pragma once

#include <functional>
#include <string>

#include "Control.h"

class CheckBoxWindow;
class RadioButtonWindow;

class TCheckBox : public TControlOf<CheckBoxWindow> {
  public:
    explicit TCheckBox(const TControlParent& parent);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Raises OnClick when the state changes, from a click or from here.
    void SetChecked(bool checked);
    bool Checked() const;

    // Raised on every change of state, whoever made it.
    std::function<void(TObject* sender)> OnClick;
};

class TRadioButton : public TControlOf<RadioButtonWindow> {
  public:
    explicit TRadioButton(const TControlParent& parent);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Ticking one clears the others of the same parent; clearing the ticked one
    // leaves none ticked, and raises nothing.
    void SetChecked(bool checked);
    bool Checked() const;

    // Raised when the button becomes ticked, from a click or from here; never when
    // it is cleared, nor for a click on the button already ticked.
    std::function<void(TObject* sender)> OnClick;
};
