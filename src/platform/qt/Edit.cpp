// The edit box over a line edit, which selects its text on Tab only when asked.
#include "Edit.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "NativeWindow.h"

class EditWindow final : public NativeWidget<QLineEdit> {
  public:
    using NativeWidget::NativeWidget;
    bool autoSelect = true;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // The line edit selects everything when Tab brings the focus; without
        // auto-select the cursor goes to the end instead.
        if (!autoSelect && hasSelectedText()) {
            deselect();
            end(false);
        }
    }
};

TEdit::TEdit(const TControlParent& parent)
    : TControlOf(parent, new EditWindow(&parent.Container().Widget())) {
    SetColor(color_);
}

void TEdit::SetText(const std::string& text) { Native().setText(QString::fromStdString(text)); }

std::string TEdit::Text() const { return Native().text().toStdString(); }

void TEdit::SetColor(TColor colour) {
    color_ = colour;
    QPalette palette = Native().palette();
    palette.setColor(QPalette::Base, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    Native().setPalette(palette);
}

void TEdit::SetAutoSelect(bool on) { Native().autoSelect = on; }
