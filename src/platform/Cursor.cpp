#include "Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int32_t displayCount = 0;
}

int32_t ShowCursor(bool show) {
    const bool wasHidden = displayCount < 0;
    displayCount += show ? 1 : -1;
    const bool hidden = displayCount < 0;
    // An override cursor covers every window of the program, the dialog included.
    if (hidden && !wasHidden) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (!hidden && wasHidden) QGuiApplication::restoreOverrideCursor();
    return displayCount;
}

int32_t CursorDisplayCount() { return displayCount; }
