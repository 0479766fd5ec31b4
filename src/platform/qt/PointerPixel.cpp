// An application event filter sees a pointer event at its window, with the
// display's position, before the widget under it gets a copy with whole pixels.
#include "PointerPixel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <cmath>

namespace {

class PointerPositions final : public QObject {
  public:
    explicit PointerPositions(QObject* parent) : QObject(parent) {}
    QPointF last;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType()) return false;
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::Enter:
                last = static_cast<QSinglePointEvent*>(event)->globalPosition();
                break;
            default: break;
        }
        return false;
    }
};

PointerPositions* positions = nullptr;

}  // namespace

void NotePointerPositions() {
    if (positions || !QCoreApplication::instance()) return;
    positions = new PointerPositions(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(positions);
}

QPoint PointerPixelOf(const QSinglePointEvent& widgetEvent) {
    QPointF position = widgetEvent.globalPosition();
    // The widget's copy of the event the display reported last.
    if (positions && positions->last.toPoint() == position.toPoint()) position = positions->last;
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}
