// The edit box over a line edit, which selects its text on Tab only when asked.
#include "Edit.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

class EditWidget final : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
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

EditWidget* Line(QWidget* w) { return static_cast<EditWidget*>(w); }

}  // namespace

TEdit::TEdit(const TControlParent& parent) : TControl(parent, new EditWidget(parent.Container())) {
    SetColor(color_);
}

void TEdit::SetText(const std::string& text) {
    Line(Widget())->setText(QString::fromStdString(text));
}

std::string TEdit::Text() const { return Line(Widget())->text().toStdString(); }

void TEdit::SetColor(TColor colour) {
    color_ = colour;
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Base, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    Widget()->setPalette(palette);
}

void TEdit::SetAutoSelect(bool on) { Line(Widget())->autoSelect = on; }
