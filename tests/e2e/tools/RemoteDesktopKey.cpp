// remote_desktop_key [--every MS] KEYSYM: presses and releases one key through
// mutter's remote desktop interface (org.gnome.Mutter.RemoteDesktop) on the
// session bus, as a remote desktop client would: a person's key on a headless
// mutter. Mutter ends a remote desktop session when the client that made it
// leaves, so the whole exchange is one program on one connection. Exits 0 when
// mutter took the key, 1 with its error otherwise.
//
// With --every, the key comes again every MS milliseconds until the program is
// ended. The session's keyboard then stays, so that a Wayland client gets it:
// mutter offers clients a keyboard only while one exists, and a key sent as it
// appears reaches none of them.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QThread>
#include <cstdio>

namespace {

const QString kService = "org.gnome.Mutter.RemoteDesktop";
const QString kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

bool Call(const QString& path, const QString& interface, const QString& method,
          const QVariantList& arguments, QDBusMessage* reply = nullptr) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr, "remote_desktop_key: %s: %s\n", qPrintable(method),
                     qPrintable(answer.errorMessage()));
        return false;
    }
    if (reply) *reply = answer;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    bool ok = arguments.size() == 1 || (arguments.size() == 3 && arguments[0] == "--every");
    unsigned long everyMs = 0;
    if (ok && arguments.size() == 3) everyMs = arguments[1].toULong(&ok);
    const uint keysym = ok ? arguments.back().toUInt(&ok, 0) : 0;
    if (!ok || (arguments.size() == 3 && everyMs == 0)) {
        std::fprintf(stderr, "usage: remote_desktop_key [--every MS] KEYSYM\n");
        return 2;
    }
    QDBusMessage created;
    if (!Call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
              {}, &created))
        return 1;
    const QString session = created.arguments().value(0).value<QDBusObjectPath>().path();
    const auto key = [&] {
        return Call(session, kSessionInterface, "NotifyKeyboardKeysym", {keysym, true}) &&
               Call(session, kSessionInterface, "NotifyKeyboardKeysym", {keysym, false});
    };
    bool sent = Call(session, kSessionInterface, "Start", {}) && key();
    while (sent && everyMs > 0) {
        QThread::msleep(everyMs);
        sent = key();
    }
    Call(session, kSessionInterface, "Stop", {});
    return sent ? 0 : 1;
}
