// Which of the toolkit's platforms the program runs on: Wayland where a Wayland
// compositor answers, X11 where only an X server does, and whichever
// QT_QPA_PLATFORM names when it is set.
#pragma once

// Tells the toolkit which platform to start. Throws Exception when the one to use
// has no display to reach: the toolkit would abort instead. Call before it starts.
void ChooseDisplayPlatform();

// True once the toolkit runs on its Wayland platform.
bool OnWayland();
// True once the toolkit runs on its X11 platform, whose connection the X11
// layer then makes its own requests on.
bool OnX11();
