// The group box over the toolkit's, painted the classic way.
#include "GroupBox.h"

#include <QGroupBox>
#include <QPainter>

#include "NativeWindow.h"

// The classic desktop's group box: an etched frame whose top line runs through
// the middle of the caption, so that controls placed a caption's height below the
// top sit inside the frame. The toolkit's own style draws the frame below the
// caption instead, across the controls of a layout made for the classic one.
class GroupBoxWindow final : public NativeWidget<QGroupBox> {
  public:
    using NativeWidget::NativeWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = metrics.height() / 2;
        const QRect frame(0, top, width() - 2, height() - top - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
        if (title().isEmpty()) return;
        // The caption stands on the window's colour, which breaks the top line.
        const int left = metrics.height() * 2 / 3;
        const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
        const QRect caption(left, 0, metrics.horizontalAdvance(title()) + 2 * gap,
                            metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
    }
};

TGroupBox::TGroupBox(const TControlParent& parent)
    : TControlOf(parent, new GroupBoxWindow(&parent.Container().Widget())) {}

void TGroupBox::SetCaption(const std::string& caption) {
    Native().setTitle(QString::fromStdString(caption));
}

std::string TGroupBox::Caption() const { return Native().title().toStdString(); }
