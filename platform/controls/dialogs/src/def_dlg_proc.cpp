// The dialog class's procedure: the DLGPROC first, then the default dialog handling, one
// handler per message.

#include <algorithm>

#include "base/error.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/dialog_codes.h"
#include "dialog_info.h"
#include "dialog_navigation.h"
#include "modal_session.h"
#include "win/draw.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/surface_dc.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// Messages whose answer is the DLGPROC's return value rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
    switch (msg) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
            return true;
        default:
            return false;
    }
}

// IsChild is false for the dialog itself, so a focus on the dialog window does not count as
// inside.
bool IsInside(HWND dialog, HWND hwnd) {
    return hwnd && IsChild(dialog, hwnd);
}

// When the focus is outside the dialog, the control saved earlier is kept.
void SaveFocus(HWND dialog) {
    HWND focus = GetFocus();
    if (IsInside(dialog, focus)) {
        if (DialogInfo* info = FindDialogInfo(dialog)) {
            info->saved_focus = focus;
        }
    }
}

// Back to the control that had the focus, or the first tab stop.
void RestoreFocus(HWND dialog) {
    DialogInfo* info = FindDialogInfo(dialog);
    HWND target = info ? info->saved_focus : nullptr;
    // Since it was saved, the control may have been destroyed, moved to another parent, disabled
    // or hidden; any of these falls back to the first tab stop.
    if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target) ||
        !IsWindowVisible(target)) {
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    }
    if (target && target != dialog) {
        SetFocus(target);
    }
}

LRESULT OnEraseBackground(HWND dialog, HDC hdc) {
    // Sent as a message rather than handled here, so that the DLGPROC can supply its own brush
    // first.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
    if (!brush) {
        brush = reinterpret_cast<HBRUSH>(DefWindowProcW(dialog, WM_CTLCOLORDLG,
                                                        reinterpret_cast<WPARAM>(hdc),
                                                        reinterpret_cast<LPARAM>(dialog)));
    }
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT OnActivate(HWND dialog, WORD state) {
    if (state == WA_INACTIVE) {
        SaveFocus(dialog);
    } else {
        RestoreFocus(dialog);
    }
    return 0;
}

// A zero wp means the dialog is being hidden; the focus is saved before the default handling runs.
LRESULT OnShowWindow(HWND dialog, WPARAM wp, LPARAM lp) {
    if (!wp) {
        SaveFocus(dialog);
    }
    return DefWindowProcW(dialog, WM_SHOWWINDOW, wp, lp);
}

// Id 0 clears the default, and an id without a control is stored as it is. A control that is no
// button is refused before anything changes. Going from 1 to 2 stores 2, takes the default look
// from button 1 and gives it to button 2.
LRESULT OnSetDefId(HWND dialog, int id) {
    DialogInfo& info = EnsureDialogInfo(dialog);
    HWND new_button = id ? FindDescendantById(dialog, id) : nullptr;
    if (new_button && !(SendMessageW(new_button, WM_GETDLGCODE, 0, 0) &
                        (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON | DLGC_BUTTON))) {
        return FALSE;  // only a button can be the default
    }
    int old_id = info.default_id;
    info.default_id = id;
    if (HWND old_button = old_id && old_id != id ? FindDescendantById(dialog, old_id) : nullptr) {
        SetPushButtonDefaultLook(old_button, false);
    }
    if (new_button) {
        SetPushButtonDefaultLook(new_button, true);
    }
    return TRUE;
}

// An id stored by DM_SETDEFID wins; otherwise the first control that reports itself as a default
// push button is used. Id 1 answers 0x534B0001, and 0 means there is no default.
LRESULT OnGetDefId(HWND dialog) {
    DialogInfo* info = FindDialogInfo(dialog);
    if (info && info->default_id) {
        return MAKELONG(static_cast<WORD>(info->default_id), DC_HASDEFID);
    }
    for (HWND control : ControlsInDialogOrder(dialog)) {
        if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            return MAKELONG(static_cast<WORD>(GetDlgCtrlID(control)), DC_HASDEFID);
        }
    }
    return 0;
}

// A nonzero low word of lp makes wp the window to focus; otherwise wp is a direction, nonzero for
// the previous tab stop. A target outside the dialog is ignored.
LRESULT OnNextDlgCtl(HWND dialog, WPARAM wp, LPARAM lp) {
    HWND target;
    if (LOWORD(lp)) {
        target = reinterpret_cast<HWND>(wp);
    } else {
        HWND focus = GetFocus();
        target = GetNextDlgTabItem(dialog, IsInside(dialog, focus) ? focus : nullptr, wp != 0);
    }
    if (target && IsInside(dialog, target)) {
        SetDialogFocus(dialog, target);
    }
    return 0;
}

// Nothing is destroyed here: closing is left to whoever handles the IDCANCEL command. A disabled
// Cancel button blocks it, while a missing one still posts the command, with a null lParam.
LRESULT OnClose(HWND dialog) {
    HWND cancel = FindDescendantById(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        return 0;
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
    return 0;
}

// Moves a top-level dialog back inside the work area.
LRESULT OnReposition(HWND dialog) {
    if (GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) {
        return 0;
    }
    RECT r;
    GetWindowRect(dialog, &r);
    RECT work = gdi::GetWorkArea();
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // The far edge is clamped first and the near edge last, so a dialog larger than the work area
    // keeps its top left corner visible. With a work area from 0 to 1000 and a width of 300, left
    // 900 becomes 700; with a width of 1200 it becomes 0.
    int x = std::max<int>(work.left, std::min<int>(r.left, work.right - width));
    int y = std::max<int>(work.top, std::min<int>(r.top, work.bottom - height));
    if (x != r.left || y != r.top) {
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT OnSetFont(HWND dialog, WPARAM wp, LPARAM lp) {
    EnsureDialogInfo(dialog).font = reinterpret_cast<HFONT>(wp);
    return DefWindowProcW(dialog, WM_SETFONT, wp, lp);
}

LRESULT OnGetFont(HWND dialog) {
    DialogInfo* info = FindDialogInfo(dialog);
    return reinterpret_cast<LRESULT>(info ? info->font : nullptr);
}

// Reached only when the dialog has no DLGPROC, as DefDlgProcW finishes this message itself
// otherwise.
LRESULT OnNcDestroy(HWND dialog, WPARAM wp, LPARAM lp) {
    LRESULT answer = DefWindowProcW(dialog, WM_NCDESTROY, wp, lp);
    ForgetDialogInfo(dialog);
    return answer;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return OnEraseBackground(dialog, reinterpret_cast<HDC>(wp));
        case WM_ACTIVATE:
            return OnActivate(dialog, LOWORD(wp));
        case WM_SETFOCUS:
            RestoreFocus(dialog);
            return 0;
        case WM_SHOWWINDOW:
            return OnShowWindow(dialog, wp, lp);
        case DM_SETDEFID:
            return OnSetDefId(dialog, static_cast<int>(wp));
        case DM_GETDEFID:
            return OnGetDefId(dialog);
        case DM_REPOSITION:
            return OnReposition(dialog);
        case WM_NEXTDLGCTL:
            return OnNextDlgCtl(dialog, wp, lp);
        case WM_CLOSE:
            return OnClose(dialog);
        case WM_SETFONT:
            return OnSetFont(dialog, wp, lp);
        case WM_GETFONT:
            return OnGetFont(dialog);
        case WM_NCDESTROY:
            return OnNcDestroy(dialog, wp, lp);
        default:
            return DefWindowProcW(dialog, msg, wp, lp);
    }
}

}  // namespace
}  // namespace controls

LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        // Cleared so that a result left by an earlier message is not answered. A message sent to
        // the dialog from within the DLGPROC clears it too, so the procedure must set its result
        // after such calls.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, msg, wp, lp);
        // The dialog's info is dropped whatever the DLGPROC answered, but only after it ran, so
        // the procedure can still use it.
        if (msg == WM_NCDESTROY) {
            controls::ForgetDialogInfo(dialog);
            return handled ? 0 : DefWindowProcW(dialog, msg, wp, lp);
        }
        // The DLGPROC may have destroyed the dialog, whose window data can then no longer be read.
        if (!IsWindow(dialog)) {
            return handled;
        }
        // Zero means unhandled even for the messages answered directly, so a null brush from
        // WM_CTLCOLORDLG leads to the default one.
        if (handled) {
            return controls::AnswersDirectly(msg) ? handled
                                                  : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
        }
    }
    return controls::DefaultDialogHandling(dialog, msg, wp, lp);
}
