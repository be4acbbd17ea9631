// Showing menus: a popup menu tracked as real popup windows ("#32768") with the mouse and the
// keyboard, in a modal loop nested in the caller's. The data side of menus (HMENU) is
// win/menu.h.
//
// Left out: menu bars (the frame has none), owner-drawn items (drawn as their text, if any),
// bitmap items, menu breaks into columns (MFT_MENUBREAK items stay in one column), scrolling
// menus taller than the work area (they are cut), animation (TPM_*ANIMATION are accepted
// and ignored) and TPM_LAYOUTRTL.
#pragma once

#include <vector>

#include "win/menu.h"
#include "win/types.h"

// TrackPopupMenu(Ex) flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_HORIZONTAL = 0x0000;
inline constexpr UINT TPM_VERTICAL = 0x0040;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_RECURSE = 0x0001;
inline constexpr UINT TPM_HORPOSANIMATION = 0x0400;
inline constexpr UINT TPM_HORNEGANIMATION = 0x0800;
inline constexpr UINT TPM_VERPOSANIMATION = 0x1000;
inline constexpr UINT TPM_VERNEGANIMATION = 0x2000;
inline constexpr UINT TPM_NOANIMATION = 0x4000;
inline constexpr UINT TPM_LAYOUTRTL = 0x8000;

// The popup menu window class.
inline constexpr LPCWSTR kPopupMenuClass = u"#32768";

struct TPMPARAMS {
    UINT cbSize = sizeof(TPMPARAMS);
    RECT rcExclude;  // screen coordinates the menu must not cover
};
using LPTPMPARAMS = TPMPARAMS*;

// Shows `menu` at (x, y) (screen coordinates; the alignment flags say which corner or edge
// lies there), kept inside the work area, and tracks it until an item is chosen or the menu
// is dismissed (Escape at the top level, a click outside, which is not passed on, EndMenu, or
// the owner losing the mouse capture to another window). The owner hears WM_ENTERMENULOOP,
// WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_UNINITMENUPOPUP and WM_EXITMENULOOP unless
// TPM_NONOTIFY is given. With TPM_RETURNCMD the answer is the chosen command (0 when
// dismissed); otherwise the command is posted to the owner as WM_COMMAND and the answer is
// TRUE once the menu was shown. Without TPM_RIGHTBUTTON only the left button chooses items.
// Headless with nobody to answer, the menu is dismissed. FALSE (0) with the error for a bad
// menu or window, or ERROR_POPUP_ALREADY_ACTIVE while another menu is tracked (unless
// TPM_RECURSE).
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved_rect);
// Dismisses the menu being tracked (it answers 0). FALSE when none is.
BOOL EndMenu();

namespace controls {

// The popups of the menu being tracked, the top one first (empty when none is).
std::vector<HWND> OpenMenuPopups();

}  // namespace controls
