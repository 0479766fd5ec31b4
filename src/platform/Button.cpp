// The push button over the toolkit's.
#include "Button.h"

#include <QPushButton>

TButton::TButton(const TControlParent& parent)
    : TControl(parent, new QPushButton(parent.Container())) {
    // Return in a form would press a default button; there is none.
    static_cast<QPushButton*>(Widget())->setAutoDefault(false);
    QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] {
        if (OnClick) OnClick(this);
    });
}

void TButton::SetCaption(const std::string& caption) {
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(caption));
}

std::string TButton::Caption() const {
    return static_cast<QPushButton*>(Widget())->text().toStdString();
}
