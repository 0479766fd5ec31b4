// The pointer's display count on Qt: below 0 a blank cursor covers every window
// of the program.
#include "Cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include "DisplayPlatform.h"

namespace {
int32_t displayCount = 0;
bool blankShown = false;

// Qt's blank shape hides the pointer on X. Qt's Wayland platform, though, hides
// only a pointer image of its own, and a window that is blank from the start has
// none: the compositor's pointer stays. A transparent picture is an image of the
// program's own, and shows nothing.
QCursor HiddenCursor() {
    if (!OnWayland()) return QCursor(Qt::BlankCursor);
    QPixmap transparent(1, 1);
    transparent.fill(Qt::transparent);
    return QCursor(transparent, 0, 0);
}
}  // namespace

// An override cursor covers every window of the program, the dialog included.
// Before the toolkit runs there is nothing to cover yet; the count is kept and
// applied when it starts.
void ApplyCursorDisplayCount() {
    if (!qGuiApp) return;
    const bool hidden = displayCount < 0;
    if (hidden && !blankShown) QGuiApplication::setOverrideCursor(HiddenCursor());
    if (!hidden && blankShown) QGuiApplication::restoreOverrideCursor();
    blankShown = hidden;
}

int32_t ShowCursor(bool show) {
    displayCount += show ? 1 : -1;
    ApplyCursorDisplayCount();
    return displayCount;
}

int32_t CursorDisplayCount() { return displayCount; }
