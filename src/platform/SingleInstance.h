// One running copy per display: a start claims an X selection named for the
// program and the screen, which the X server hands to one client at a time, and
// on a Wayland display a lock that one process holds at a time.
#pragma once

// Claims "<prefix>_S<screen>" on the X display and the Wayland display's lock,
// each where it is there, for this process. True when this
// process now owns it, or when no display can be reached (that start fails on its
// own later); false when another client already holds it. The claim lasts until
// the process ends, when the server releases it with the connection and the
// kernel the lock with the process.
bool ClaimSingleInstance(const char* selectionPrefix);
