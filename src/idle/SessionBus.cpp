// An address in the environment, or the user bus's socket in the runtime folder,
// where systemd's user manager puts it and the library looks for it.
#include "SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

bool SessionBusExists() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + "/bus").exists();
}
