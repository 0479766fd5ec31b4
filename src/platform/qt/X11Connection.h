// The toolkit's own connection to the X server, for the few requests the program
// makes to it directly.
#pragma once

#include <xcb/xcb.h>

// Null before the toolkit has started, and on platforms other than X11.
xcb_connection_t* X11Connection();
