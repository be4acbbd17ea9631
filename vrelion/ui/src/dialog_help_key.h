// F1 in a dialog's controls. The window manager turns F1 into WM_HELP in DefWindowProc's
// WM_KEYDOWN, but the common controls handle their keys without passing F1 on, so a dialog
// puts this small subclass in front of each of its controls: F1 goes to the default window
// procedure (WM_HELP to the control, then up to the dialog); every other message goes to the
// control as before.
#pragma once

#include "win/types.h"

namespace vrui {

// Once per control; a second call does nothing. The subclass removes itself when the control
// is destroyed.
void PassHelpKey(HWND control);

}  // namespace vrui
