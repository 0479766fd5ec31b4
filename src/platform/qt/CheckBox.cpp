// Check boxes and radio buttons over the toolkit's, with their click events
// raised by state changes rather than by pointer clicks.
#include "CheckBox.h"

#include <QCheckBox>
#include <QRadioButton>

#include "NativeWindow.h"

class CheckBoxWindow final : public NativeWidget<QCheckBox> {
    using NativeWidget::NativeWidget;
};

class RadioButtonWindow final : public NativeWidget<QRadioButton> {
    using NativeWidget::NativeWidget;
};

TCheckBox::TCheckBox(const TControlParent& parent)
    : TControlOf(parent, new CheckBoxWindow(&parent.Container().Widget())) {
    QObject::connect(&Native(), &QCheckBox::toggled, [this] {
        if (OnClick) OnClick(this);
    });
}

void TCheckBox::SetCaption(const std::string& caption) {
    Native().setText(QString::fromStdString(caption));
}

std::string TCheckBox::Caption() const { return Native().text().toStdString(); }

void TCheckBox::SetChecked(bool checked) { Native().setChecked(checked); }

bool TCheckBox::Checked() const { return Native().isChecked(); }

TRadioButton::TRadioButton(const TControlParent& parent)
    : TControlOf(parent, new RadioButtonWindow(&parent.Container().Widget())) {
    // Qt makes the radio buttons of one parent exclusive by default.
    QObject::connect(&Native(), &QRadioButton::toggled, [this](bool checked) {
        if (checked && OnClick) OnClick(this);
    });
}

void TRadioButton::SetCaption(const std::string& caption) {
    Native().setText(QString::fromStdString(caption));
}

std::string TRadioButton::Caption() const { return Native().text().toStdString(); }

void TRadioButton::SetChecked(bool checked) { Native().setChecked(checked); }

bool TRadioButton::Checked() const { return Native().isChecked(); }
