// The session manager's IsInhibited call with the idle flag.
#include "GnomeInhibitors.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "SessionBus.h"

namespace {
const QString kService = "org.gnome.SessionManager";
// The flag of gnome-session's Inhibit call that keeps the session from being
// marked idle.
constexpr uint kInhibitIdle = 8;
// A session manager that does not answer in this time holds nothing back.
constexpr int kCallTimeoutMs = 2000;
}  // namespace

bool GnomeIdleInhibited() {
    if (!SessionBusExists()) return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kService).value()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, "/org/gnome/SessionManager",
                                                       "org.gnome.SessionManager", "IsInhibited");
    call << kInhibitIdle;
    const QDBusReply<bool> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    return reply.isValid() && reply.value();
}
