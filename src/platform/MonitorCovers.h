// The monitors beside the primary one, where the scene does not go: each is
// covered by a black window of its own, the pointer hidden over it like over the
// scene, and a pointer movement over it reaches the form in the form's own
// coordinates (those of the primary monitor, extended beyond its edges), as does
// a key pressed while a cover has the keyboard.
#pragma once

class TForm;

// Covers every monitor but the primary while the form is shown, and follows
// monitors added, removed or rearranged while it runs.
void CoverOtherMonitors(TForm& form);
