#include "DisplayLoss.h"

#include <QtGlobal>
#include <cstdio>

#include "Application.h"
#include "X11Connection.h"

namespace {

QtMessageHandler toolkitHandler = nullptr;

bool DisplayLost() {
    xcb_connection_t* connection = X11Connection();
    return connection && xcb_connection_has_error(connection);
}

// Qt reports a broken connection with a warning and then ends the process with
// status 1. Every message is a chance to notice first; once the connection has
// broken, nothing more can be shown, so the program ends here with its usual 0.
void EndOnLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (DisplayLost()) {
        std::fputs("zenuva: Lost the connection to the X display\n", stderr);
        TerminateProcess(0);
    }
    toolkitHandler(type, context, text);
}

}  // namespace

void EndQuietlyWhenDisplayLost() {
    if (!toolkitHandler) toolkitHandler = qInstallMessageHandler(EndOnLostDisplay);
}
