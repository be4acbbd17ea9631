// The cursor position (as input left it) and the current cursor.

#include "internal.h"
#include "win/cursor_pos.h"
#include "win/input.h"

namespace win::detail {
namespace {

struct CursorState {
    POINT pos{640, 400};
    HCURSOR cursor = nullptr;
};

CursorState& State() {
    static CursorState state;
    return state;
}

}  // namespace

POINT CursorPos() {
    return State().pos;
}

// Stores the position without queuing any input, unlike SetCursorPos.
void SetCursorPosInternal(POINT pt) {
    State().pos = pt;
}

// Goes back to (640, 400) and a null cursor without calling NotifyCursor.
void ResetCursor() {
    State() = CursorState{};
}

}  // namespace win::detail

BOOL GetCursorPos(POINT* point) {
    if (!point) {
        return FALSE;
    }
    *point = win::detail::CursorPos();
    return TRUE;
}

// Takes the path of real mouse input: the move is queued, and the stored position is not written
// here.
BOOL SetCursorPos(int x, int y) {
    win::QueueMouseMove(POINT{x, y});
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& state = win::detail::State();
    HCURSOR previous = state.cursor;
    // Only a change is notified, after it is stored, so GetCursor already answers the new cursor.
    if (cursor != previous) {
        state.cursor = cursor;
        win::detail::NotifyCursor(cursor);
    }
    return previous;
}

HCURSOR GetCursor() {
    return win::detail::State().cursor;
}
