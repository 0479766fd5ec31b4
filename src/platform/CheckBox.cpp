// Check boxes and radio buttons over the toolkit's, with their click events
// raised by state changes rather than by pointer clicks.
#include "CheckBox.h"

#include <QCheckBox>
#include <QRadioButton>

TCheckBox::TCheckBox(const TControlParent& parent)
    : TControl(parent, new QCheckBox(parent.Container())) {
    QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::toggled, [this] {
        if (OnClick) OnClick(this);
    });
}

void TCheckBox::SetCaption(const std::string& caption) {
    static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(caption));
}

std::string TCheckBox::Caption() const {
    return static_cast<QCheckBox*>(Widget())->text().toStdString();
}

void TCheckBox::SetChecked(bool checked) { static_cast<QCheckBox*>(Widget())->setChecked(checked); }

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }

TRadioButton::TRadioButton(const TControlParent& parent)
    : TControl(parent, new QRadioButton(parent.Container())) {
    // Qt makes the radio buttons of one parent exclusive by default.
    QObject::connect(static_cast<QRadioButton*>(Widget()), &QRadioButton::toggled,
                     [this](bool checked) {
                         if (checked && OnClick) OnClick(this);
                     });
}

void TRadioButton::SetCaption(const std::string& caption) {
    static_cast<QRadioButton*>(Widget())->setText(QString::fromStdString(caption));
}

std::string TRadioButton::Caption() const {
    return static_cast<QRadioButton*>(Widget())->text().toStdString();
}

void TRadioButton::SetChecked(bool checked) {
    static_cast<QRadioButton*>(Widget())->setChecked(checked);
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }
