// remote_desktop_key KEYSYM: presses and releases one key through mutter's
// remote desktop interface (org.gnome.Mutter.RemoteDesktop) on the session bus,
// as a remote desktop client would: a person's key on a headless mutter. Mutter
// ends a remote desktop session when the client that made it leaves, so the
// whole exchange is one program on one connection. Exits 0 when mutter took the
// key, 1 with its error otherwise.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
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
    bool ok = false;
    const uint keysym = argc == 2 ? QString(argv[1]).toUInt(&ok, 0) : 0;
    if (!ok) {
        std::fprintf(stderr, "usage: remote_desktop_key KEYSYM\n");
        return 2;
    }
    QDBusMessage created;
    if (!Call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
              {}, &created))
        return 1;
    const QString session = created.arguments().value(0).value<QDBusObjectPath>().path();
    const bool sent = Call(session, kSessionInterface, "Start", {}) &&
                      Call(session, kSessionInterface, "NotifyKeyboardKeysym", {keysym, true}) &&
                      Call(session, kSessionInterface, "NotifyKeyboardKeysym", {keysym, false});
    Call(session, kSessionInterface, "Stop", {});
    return sent ? 0 : 1;
}
