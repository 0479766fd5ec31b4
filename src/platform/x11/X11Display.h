// Whether the X display is there: before the toolkit starts, and under it while
// it runs.
#pragma once

// True when an X server accepts a connection of our own (DISPLAY names it).
bool XServerAnswers();

// True when the toolkit runs on X11 and its connection to the server has broken.
bool X11ConnectionLost();
