// The wait cursor: shown while a CWaitCursor lives (or between BeginWaitCursor and
// EndWaitCursor of any command target). Nested waits count; the cursor that was there before
// the outermost wait comes back when the count returns to 0. While the count is above 0 the
// framework's windows answer WM_SETCURSOR with the wait cursor, so moving the pointer does not
// lose it; RestoreWaitCursor shows it again after something else (a message box) changed it.
#pragma once

#include "win/types.h"

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore();
};

namespace framework {

// code 1: one wait more; -1: one less; 0: show the wait cursor again if waiting.
void DoWaitCursor(int code);
int WaitCursorCount();
void ShowWaitCursor();

}  // namespace framework
