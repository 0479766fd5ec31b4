// A full-screen window that follows the primary screen while the program runs:
// a new resolution, a new desktop scale (Xft.dpi on X11, the output's scale on
// Wayland), or another monitor made primary. The window takes the screen's new
// geometry (on X11, where no compositor does it) and the program hears of it
// through Screen->OnChange.
#pragma once

class QWidget;

// Follows from now on, once per window however often it is called.
void FollowScreenChanges(QWidget& fullScreenWindow);
