// Controls placed in a form's layout units, the same on every platform: the
// platform layer puts the control's window where the scaled layout says.
#include "Control.h"

#include "Form.h"
#include "GroupBox.h"

TControlParent::TControlParent(TForm* form)
    : owner_(form), container_(&form->Window()), form_(form) {}

TControlParent::TControlParent(TGroupBox* groupBox)
    : owner_(groupBox), container_(&groupBox->Window()), form_(groupBox->Form()) {}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The edges are scaled rather than the sizes, so that controls that touch in
    // the layout still touch on the screen.
    const int32_t x = form_->ScaleToScreen(left);
    const int32_t y = form_->ScaleToScreen(top);
    PlaceWindow(x, y, form_->ScaleToScreen(left + width) - x,
                form_->ScaleToScreen(top + height) - y);
}
