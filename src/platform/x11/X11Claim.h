// One running copy per X display: a start claims a selection named for the
// program and the screen, which the X server hands to one client at a time.
#pragma once

// Claims "<prefix>_S<screen>" on a connection of its own, which stays open until
// the process ends, when the server releases the selection with it. True when
// this process now owns it, or when no X server answers; false when another
// client already holds it.
bool ClaimX11Display(const char* selectionPrefix);
