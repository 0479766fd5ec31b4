// Input through the test library's window overloads: the event enters where the
// system's input would, and the toolkit routes it to a widget itself.
#include "UserInput.h"
#include "NativeWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

QWindow* WindowOf(const QWidget* widget) {
    QWidget* top = widget->window();
    top->winId();  // the window the events go to
    return top->windowHandle();
}

}  // namespace

void ClickControl(const TControl& control, QPointF at) {
    QWidget* widget = &WidgetOf(control);
    const QPoint point(static_cast<int>(at.x() * widget->width()),
                       static_cast<int>(at.y() * widget->height()));
    QWindow* window = WindowOf(widget);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(widget->window(), point));
    QApplication::processEvents();
}

void ClickArrow(const TUpDown& arrows, TUDBtnType button) {
    ClickControl(arrows, {button == btPrev ? 0.25 : 0.75, 0.5});
}

void TypeKey(const TForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(WindowOf(&WidgetOf(form)), key, modifiers);
    QApplication::processEvents();
}

void TypeText(const TForm& form, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(WindowOf(&WidgetOf(form)), c.toLatin1());
    QApplication::processEvents();
}
