// The push button over the toolkit's.
#include "Button.h"

#include <QPushButton>

#include "NativeWindow.h"

class ButtonWindow final : public NativeWidget<QPushButton> {
    using NativeWidget::NativeWidget;
};

TButton::TButton(const TControlParent& parent)
    : TControlOf(parent, new ButtonWindow(&parent.Container().Widget())) {
    // Return in a form would press a default button; there is none.
    Native().setAutoDefault(false);
    QObject::connect(&Native(), &QPushButton::clicked, [this] {
        if (OnClick) OnClick(this);
    });
}

void TButton::SetCaption(const std::string& caption) {
    Native().setText(QString::fromStdString(caption));
}

std::string TButton::Caption() const { return Native().text().toStdString(); }
