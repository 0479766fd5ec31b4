// A one-line edit box. Typing changes its text and nothing else: it raises no
// event. It keeps the height it is given, whatever its font.
#pragma once

#include <string>

#include "Color.h"
#include "Control.h"

class EditWindow;

class TEdit : public TControlOf<EditWindow> {
  public:
    explicit TEdit(const TControlParent& parent);

    void SetText(const std::string& text);
    std::string Text() const;
    void SetColor(TColor colour);
    TColor Color() const { return color_; }
    // On: the whole text is selected when Tab brings the focus to the box.
    void SetAutoSelect(bool on);

  private:
    TColor color_ = clWhite;
};
