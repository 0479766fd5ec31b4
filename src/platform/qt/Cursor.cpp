// The pointer's display count on Qt: below 0 a blank cursor covers every window
// of the program.
#include "Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int32_t displayCount = 0;
bool blankShown = false;
}  // namespace

// An override cursor covers every window of the program, the dialog included.
// Before the toolkit runs there is nothing to cover yet; the count is kept and
// applied when it starts.
void ApplyCursorDisplayCount() {
    if (!qGuiApp) return;
    const bool hidden = displayCount < 0;
    if (hidden && !blankShown) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (!hidden && blankShown) QGuiApplication::restoreOverrideCursor();
    blankShown = hidden;
}

int32_t ShowCursor(bool show) {
    displayCount += show ? 1 : -1;
    ApplyCursorDisplayCount();
    return displayCount;
}

int32_t CursorDisplayCount() { return displayCount; }
