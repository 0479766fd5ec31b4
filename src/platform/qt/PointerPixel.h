// The pixel the pointer is in. The toolkit hands a widget the pointer's position
// rounded to a whole pixel, but on a scaled Wayland output the compositor reports
// positions between the scene's pixels: one device pixel right of a pixel's left
// edge at scale 2 is still that pixel, where rounding takes the next one.
#pragma once

#include <QPoint>

class QSinglePointEvent;

// Starts noting the positions the display reports, before the toolkit rounds
// them for a widget. Call once the application exists; again does nothing.
void NotePointerPositions();

// The pixel, in global coordinates, of the pointer event a widget is handling:
// the display's own position rounded down where it was noted.
QPoint PointerPixelOf(const QSinglePointEvent& widgetEvent);
