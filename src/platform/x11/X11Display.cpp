// A connection opened and closed at once tells whether a server is there; the
// toolkit's connection tells whether it still is.
#include "X11Display.h"

#include <xcb/xcb.h>

#include "X11Connection.h"

bool XServerAnswers() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return ok;
}

bool X11ConnectionLost() {
    xcb_connection_t* connection = X11Connection();
    return connection && xcb_connection_has_error(connection);
}
