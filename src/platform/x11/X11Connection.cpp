// The toolkit's own connection to the X server, where it runs on X11.
#include "X11Connection.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
