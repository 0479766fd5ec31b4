// Idleness from GNOME's compositor, mutter, through its idle monitor on the
// session bus (org.gnome.Mutter.IdleMonitor): an idle watch, which fires each
// time the user has been idle for the idle time, and a one-shot user-active watch,
// added after each idle report, which fires at the next input.
#pragma once

#include <QObject>
#include <memory>

#include "IdleWatcher.h"

class QDBusServiceWatcher;

class MutterIdleWatcher : public QObject, public IdleWatcher {
    Q_OBJECT
  public:
    // Whether mutter's idle monitor is on the session bus.
    static bool Available();
    MutterIdleWatcher();
    ~MutterIdleWatcher() override;
    void Start(int timeoutMs, IdleEvents events) override;

  private slots:
    void OnWatchFired(uint id);

  private:
    // Adds a watch by the method's name, with its arguments; 0 when mutter refused.
    uint AddWatch(const QString& method, const QVariantList& arguments);

    IdleEvents events_;
    uint idleWatch_ = 0;
    uint activeWatch_ = 0;
    std::unique_ptr<QDBusServiceWatcher> serviceWatcher_;
};
