// The toolkit's messages are the moment to look: each asks the display that the
// toolkit runs on (the X connection, or the compositor on its socket) whether it
// is still there.
#include "DisplayLoss.h"

#include <unistd.h>

#include <QtGlobal>
#include <atomic>
#include <cstdio>

#include "Application.h"
#include "DisplayPlatform.h"
#include "WaylandDisplay.h"
#include "X11Display.h"

namespace {

QtMessageHandler toolkitHandler = nullptr;

// The line the program ends with when its display has gone; null while it is there.
const char* LostDisplayMessage() {
    if (OnX11()) return X11ConnectionLost() ? "Lost the connection to the X display" : nullptr;
    // The toolkit keeps its Wayland connection to itself: the compositor is
    // asked on its socket whether it is still there.
    if (OnWayland() && !WaylandCompositorAnswers())
        return "Lost the connection to the Wayland display";
    return nullptr;
}

// Qt reports a broken connection with a warning and then ends the process with
// status 1. Every message is a chance to notice first; once the connection has
// broken, nothing more can be shown, so the program ends here with its usual 0.
void EndOnLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (const char* message = LostDisplayMessage()) {
        // The toolkit's threads may all notice at once: one says so and ends the
        // process, the others wait for that instead of going on to end it their way.
        static std::atomic<bool> ending{false};
        if (ending.exchange(true))
            for (;;)
                pause();
        std::fprintf(stderr, "zenuva: %s\n", message);
        TerminateProcess(0);
    }
    toolkitHandler(type, context, text);
}

}  // namespace

void EndQuietlyWhenDisplayLost() {
    if (!toolkitHandler) toolkitHandler = qInstallMessageHandler(EndOnLostDisplay);
}
