// One running copy per display on Linux: the Wayland display's lock and the X
// display's selection, each claimed where its display is there.
#include "SingleInstance.h"

#include "WaylandClaim.h"
#include "X11Claim.h"

bool ClaimSingleInstance(const char* selectionPrefix) {
    // A copy on the Wayland display is invisible to the X display's claim, and the
    // other way round: where both displays are there, both are claimed.
    return ClaimWaylandDisplay(selectionPrefix) && ClaimX11Display(selectionPrefix);
}
