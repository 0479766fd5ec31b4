// A caption bar the form draws itself, where nobody else draws one well: a
// Wayland compositor without server-side decorations (GNOME's) leaves the frame
// to the client, and the toolkit's own bar centres the title over the whole
// width and then cuts it where the three buttons it always draws begin, so a
// short dialog's title loses its end.
#pragma once

class QWidget;

// Whether a form with a caption draws its caption bar itself on this display.
bool FormsDrawTheirOwnCaption();

// Puts a caption bar at the top of the window, above its controls: the window's
// title, and a drag on it moves the window. The window grows by the bar's height.
void AddCaptionBar(QWidget& window);

// The height the window's caption bar takes above its controls: 0 without one.
int CaptionBarHeight(const QWidget& window);
