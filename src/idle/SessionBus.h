// Whether the session has a D-Bus session bus. Asked before the first use of the
// bus, since without an address the D-Bus library may start a bus of its own
// (X11 autolaunch), which a session without one should not get from a launcher.
#pragma once

bool SessionBusExists();
