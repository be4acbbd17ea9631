// InitCommonControlsEx: each controls part registers its own classes.

#include "controls/common_controls.h"

#include "base/error.h"
#include "control_parts.h"
#include "controls/basic_controls.h"
#include "dialog_info.h"

// Checks the caller's struct, then has each part register its own classes, whichever entry point
// was called.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool ok = controls::RegisterBasicControls();
    // The call stands left of && so that this part still registers after an earlier one failed.
    ok = controls::RegisterListViewPart() && ok;
    ok = controls::RegisterTreeViewPart() && ok;
    ok = controls::EnsureDialogClass() && ok;
    return ok ? TRUE : FALSE;
}

void InitCommonControls() {
    // The member initializer fills dwSize, so the size check passes.
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&init);
}
