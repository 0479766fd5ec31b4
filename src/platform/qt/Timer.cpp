// The timer over Qt's precise timer, which the event loop delivers.
#include "Timer.h"

#include <QTimer>

struct TTimer::Impl {
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>()) {
    d->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        if (OnTimer) OnTimer(this);
    });
    Restart();
}

TTimer::~TTimer() = default;

void TTimer::Restart() {
    if (enabled_ && interval_ > 0)
        d->timer.start(interval_);
    else
        d->timer.stop();
}
