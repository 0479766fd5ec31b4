// One running copy per Wayland display: no window of another client can be seen
// there, so a start claims a lock file named for the compositor's socket.
#pragma once

// Takes "<name>-<socket>.lock" in the socket's folder (XDG_RUNTIME_DIR) with an
// exclusive lock that the process holds until it ends. True when this process
// now holds it, or when there is no Wayland display to claim; false when another
// process holds it.
bool ClaimWaylandDisplay(const char* name);
