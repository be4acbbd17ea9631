// What the combo box and its drop-down list ("ComboLBox", a list box in a pop-up) say to
// each other beyond the public LB_* and CB_* messages.
#pragma once

#include "win/messages.h"

namespace controls::detail {

// The combo creates its list with itself as the creation parameter (lpCreateParams); the
// list then draws for the combo and tracks the mouse as a drop-down does.
// To the combo, from its list: a button press outside the dropped list (wParam, lParam: the
// screen point packed as a mouse message packs it); the combo closes the list unless the
// press was on its own drop-down button.
inline constexpr UINT kComboListCancel = WM_USER + 0x301;

}  // namespace controls::detail
