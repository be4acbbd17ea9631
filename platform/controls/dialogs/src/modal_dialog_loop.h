// The modal loop of dialogs and message boxes.
#pragma once

#include <functional>

#include "modal_session.h"
#include "win/types.h"

namespace controls {

// Shows the dialog when the loop is first idle, runs messages through IsDialogMessageW until
// EndDialog (or WM_QUIT, which is posted again), records the session, enables the owner
// again, destroys the dialog, gives the focus back to `focus_before` and answers the result
// (-1 when the dialog was destroyed without EndDialog). `take_default(attempt)` is called
// when nobody can answer; attempt counts from 0 while the dialog stays open.
INT_PTR RunModalDialog(HWND dialog, ModalSession& session, HWND focus_before,
                       const std::function<void(int attempt)>& take_default);

}  // namespace controls
