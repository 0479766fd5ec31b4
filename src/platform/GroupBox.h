// A group box: a captioned frame that holds controls of its own.
#pragma once

#include <string>

#include "Control.h"

class GroupBoxWindow;

class TGroupBox : public TControlOf<GroupBoxWindow> {
  public:
    explicit TGroupBox(const TControlParent& parent);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
};
