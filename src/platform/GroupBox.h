// A group box: a captioned frame that holds controls of its own.
#pragma once

#include <string>

#include "Control.h"

class TGroupBox : public TControl {
  public:
    explicit TGroupBox(const TControlParent& parent);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
};
