// The pointer's display count is the system's own; ShowCursor is the real one.
#include "Cursor.h"

int32_t CursorDisplayCount() {
    // The system tells the count only as the result of a change: one up, one back.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}
