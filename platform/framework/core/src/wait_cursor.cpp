/*
 * Shows the hourglass while at least one CWaitCursor lives and puts the earlier cursor back when
 * the last one ends. Objects go through the application object if there is one, otherwise straight
 * to the shared counter here.
 */
#include "framework/wait_cursor.h"

#include "framework/app.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"
#include "win/load_image.h"

namespace framework {
namespace {

struct WaitState {
    int count = 0;
    HCURSOR restore = nullptr;
};

WaitState& State() {
    static WaitState state;
    return state;
}

}  // namespace

void ShowWaitCursor() {
    ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void DoWaitCursor(int code) {
    WaitState& state = State();
    if (code == 0 && state.count == 0) {
        return;  // nothing to restore
    }
    state.count += code;
    if (state.count > 0) {
        HCURSOR previous = ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // Only the step from 0 to 1 saves the cursor; a nested call would save the hourglass
        // itself.
        if (code > 0 && state.count == 1) {
            state.restore = previous;
        }
    } else {
        // Back to 0 even if the count fell below it, so an extra release doesn't swallow the next
        // wait.
        state.count = 0;
        ::SetCursor(state.restore);
    }
}

int WaitCursorCount() {
    return State().count;
}

}  // namespace framework

CWaitCursor::CWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : framework::DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : framework::DoWaitCursor(-1);
}

void CWaitCursor::Restore() {
    AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : framework::DoWaitCursor(0);
}
