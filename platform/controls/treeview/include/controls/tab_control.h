// The tab control ("SysTabControl32"): a row of tabs with text, an image and an item
// parameter, one of them selected; TCN_SELCHANGING (refusable) and TCN_SELCHANGE when the
// user changes the selection. When the tabs of a single-line strip do not fit, a horizontal
// up-down child ("msctls_updown32") appears at the right end and scrolls the first visible
// tab.
//
// Not provided: owner-drawn tabs, vertical tabs, multi-selection of buttons, extended styles,
// item extra bytes (TCM_SETITEMEXTRA fails), TCM_REMOVEIMAGE, TCM_HIGHLIGHTITEM. TCS_MULTILINE
// wraps the tabs into rows without moving the selected row next to the display area. The tab
// control creates no tooltip of its own: TCM_SETTOOLTIPS attaches one, TCM_GETTOOLTIPS answers
// it.
#pragma once

#include "win/message_queue.h"
#include "win/messages.h"
#include "win/types.h"

inline constexpr LPCWSTR WC_TABCONTROLW = u"SysTabControl32";

// Styles.
inline constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr DWORD TCS_RIGHT = 0x0002;
inline constexpr DWORD TCS_MULTISELECT = 0x0004;
inline constexpr DWORD TCS_FLATBUTTONS = 0x0008;
inline constexpr DWORD TCS_FORCEICONLEFT = 0x0010;
inline constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr DWORD TCS_VERTICAL = 0x0080;
inline constexpr DWORD TCS_TABS = 0x0000;
inline constexpr DWORD TCS_BUTTONS = 0x0100;
inline constexpr DWORD TCS_SINGLELINE = 0x0000;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_RIGHTJUSTIFY = 0x0000;
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
inline constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
inline constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
inline constexpr DWORD TCS_TOOLTIPS = 0x4000;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;

// TCITEMW.mask and states.
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_RTLREADING = 0x0004;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;
inline constexpr DWORD TCIS_BUTTONPRESSED = 0x0001;
inline constexpr DWORD TCIS_HIGHLIGHTED = 0x0002;

struct TCITEMW {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};
using LPTCITEMW = TCITEMW*;

inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEMICON = 0x0002;
inline constexpr UINT TCHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCHITTESTINFO {
    POINT pt;  // client coordinates
    UINT flags = 0;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

// Messages.
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_SETITEMEXTRA = TCM_FIRST + 14;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
inline constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;
inline constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
inline constexpr UINT TCM_GETTOOLTIPS = TCM_FIRST + 45;
inline constexpr UINT TCM_SETTOOLTIPS = TCM_FIRST + 46;
inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCM_SETMINTABWIDTH = TCM_FIRST + 49;
inline constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
inline constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
inline constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;
inline constexpr UINT TCM_GETITEM = TCM_GETITEMW;
inline constexpr UINT TCM_SETITEM = TCM_SETITEMW;
inline constexpr UINT TCM_INSERTITEM = TCM_INSERTITEMW;

// Notifications (WM_NOTIFY to the parent). A non-zero answer to TCN_SELCHANGING keeps the
// selection.
inline constexpr UINT TCN_FIRST = 0U - 550U;
inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;
inline constexpr UINT TCN_FOCUSCHANGE = TCN_FIRST - 4;

struct NMTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// The usual message wrappers.
inline int TabCtrl_InsertItem(HWND hwnd, int index, const TCITEMW* item) {
    return static_cast<int>(
        SendMessageW(hwnd, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(item)));
}
inline BOOL TabCtrl_GetItem(HWND hwnd, int index, TCITEMW* item) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(item)));
}
inline int TabCtrl_GetItemCount(HWND hwnd) {
    return static_cast<int>(SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
}
inline int TabCtrl_GetCurSel(HWND hwnd) {
    return static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
}
inline int TabCtrl_SetCurSel(HWND hwnd, int index) {
    return static_cast<int>(SendMessageW(hwnd, TCM_SETCURSEL, index, 0));
}
inline BOOL TabCtrl_GetItemRect(HWND hwnd, int index, RECT* rect) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
}
inline int TabCtrl_HitTest(HWND hwnd, TCHITTESTINFO* info) {
    return static_cast<int>(SendMessageW(hwnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
inline void TabCtrl_AdjustRect(HWND hwnd, BOOL larger, RECT* rect) {
    SendMessageW(hwnd, TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
}

namespace controls {

// Registers "SysTabControl32" as a global class (CS_GLOBALCLASS | CS_DBLCLKS). Registering
// again does nothing; after win::ResetWindowSystemForTesting, call it again. False when the
// registration fails.
bool RegisterTabControlClass();

}  // namespace controls
