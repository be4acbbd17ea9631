// The order the dialog manager walks a dialog's controls in, and the focus and default-button
// changes that keyboard navigation makes.
#pragma once

#include <vector>

#include "win/types.h"

namespace controls {

// The dialog's controls in z-order, each visible and enabled WS_EX_CONTROLPARENT child
// replaced by its own controls (hidden or disabled ones are left out with their contents).
std::vector<HWND> ControlsInDialogOrder(HWND dialog);
// The position in `controls` of `hwnd` or of the ancestor of it that is listed (the focus
// may be inside a control, such as a combo box's edit); -1 when none is.
int PositionOfControl(const std::vector<HWND>& controls, HWND hwnd);

// The dialog whose manager handles the keys of `dialog`: a DS_CONTROL dialog inside another
// dialog defers to the outer one.
HWND OutermostDialog(HWND dialog);

// Moves the focus as the dialog manager does: an edit's text is selected, and a push button
// that gets the focus becomes the default-looking one (the dialog's default button looks so
// again when the focus goes to a control that is no push button).
void SetDialogFocus(HWND dialog, HWND control);
void UpdateDefaultButtonLook(HWND dialog, HWND focus);

// Sets a push button's BS_DEFPUSHBUTTON look on or off, keeping its other style bits.
void SetPushButtonDefaultLook(HWND button, bool is_default);

}  // namespace controls
