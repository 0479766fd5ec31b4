// The monitors beside the scene's, where the scene does not go: each is covered by
// a black window of its own, the pointer hidden over it like over the scene, and a
// pointer movement over it reaches the form in the form's own coordinates (those
// of the scene's monitor, extended beyond its edges), as does a key pressed while a
// cover has the keyboard.
#pragma once

class TForm;

// Covers every monitor but the one the form's window is on while the form is
// shown: the primary, where the form goes full screen, unless the display places
// the window on another (a Wayland compositor may); on Windows it is always the
// primary. Follows monitors added, removed or rearranged while it runs, and the
// window's moves between monitors.
void CoverOtherMonitors(TForm& form);
