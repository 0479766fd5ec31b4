// The GNOME watcher: two watches of mutter's idle monitor and the WatchFired
// signal, and the bus name's owner, whose end is the desktop's end.
#include "MutterIdleWatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <cstdio>

#include "SessionBus.h"

namespace {
const QString kService = "org.gnome.Mutter.IdleMonitor";
const QString kPath = "/org/gnome/Mutter/IdleMonitor/Core";
const QString kInterface = "org.gnome.Mutter.IdleMonitor";
}  // namespace

bool MutterIdleWatcher::Available() {
    if (!SessionBusExists()) return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(kService).value();
}

MutterIdleWatcher::MutterIdleWatcher() = default;

MutterIdleWatcher::~MutterIdleWatcher() {
    // Watches are mutter's per connection and go with it; removing them is tidy
    // when the launcher ends while the desktop goes on.
    for (uint watch : {idleWatch_, activeWatch_})
        if (watch) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(kService, kPath, kInterface, "RemoveWatch");
            call << watch;
            QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
        }
}

void MutterIdleWatcher::Start(int timeoutMs, IdleEvents events) {
    events_ = std::move(events);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, "WatchFired", this, SLOT(OnWatchFired(uint)));
    serviceWatcher_ = std::make_unique<QDBusServiceWatcher>(
        kService, bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(serviceWatcher_.get(), &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { events_.gone(); });
    idleWatch_ = AddWatch("AddIdleWatch", {QVariant::fromValue(quint64(timeoutMs))});
    if (!idleWatch_) events_.gone();
}

uint MutterIdleWatcher::AddWatch(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call);
    if (!reply.isValid()) {
        std::fprintf(stderr, "zenuva-idle: mutter's idle monitor refused %s: %s\n",
                     qPrintable(method), qPrintable(reply.error().message()));
        return 0;
    }
    return reply.value();
}

void MutterIdleWatcher::OnWatchFired(uint id) {
    if (id == idleWatch_) {
        // The user-active watch is one-shot: one for each idle report.
        activeWatch_ = AddWatch("AddUserActiveWatch", {});
        events_.idle();
    } else if (id != 0 && id == activeWatch_) {
        activeWatch_ = 0;
        events_.active();
    }
}
