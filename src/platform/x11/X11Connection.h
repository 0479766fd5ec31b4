// The toolkit's own connection to the X server, for the few requests the X11
// layer makes on it directly (grabs, window properties, shared memory).
#pragma once

#include <xcb/xcb.h>

// Null before the toolkit has started, and on platforms other than X11.
xcb_connection_t* X11Connection();
