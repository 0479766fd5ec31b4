// A form's settings that are the same on every platform: each platform layer
// applies the window state and the window's flags in its own way.
#include "Form.h"

#include "ScreenResolution.h"

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (Visible()) ApplyWindowState();
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::SetPixelsPerInch(int32_t designPixelsPerInch) {
    designPixelsPerInch_ = designPixelsPerInch;
}

int32_t TForm::ScaleToScreen(int32_t designLength) const {
    if (designPixelsPerInch_ <= 0) return designLength;
    return ScaleLength(designLength, ScreenPixelsPerInch(), designPixelsPerInch_);
}

void TForm::ReportKeyDown(uint16_t key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}
