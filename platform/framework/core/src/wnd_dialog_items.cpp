// CWnd's dialog item calls, its message box and CMenu's tracking: the controls layer's
// dialog manager, message boxes and popup menus with this window's handle.
#include "controls/dialog.h"
#include "controls/menu_track.h"
#include "controls/message_box.h"
#include "framework/app.h"
#include "framework/wnd.h"

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wp, LPARAM lp) const {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wp, lp);
}
void CWnd::SetDlgItemText(int id, LPCWSTR text) {
    ::SetDlgItemTextW(m_hWnd, id, text);
}
// Emptied first, so a missing item gives an empty string and length 0.
int CWnd::GetDlgItemText(int id, CString& text) const {
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowText(text);
    }
    return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL is_signed) {
    ::SetDlgItemInt(m_hWnd, id, value, is_signed);
}
// An item that holds no number also gives 0; `translated` tells the two cases apart.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL is_signed) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, is_signed);
}
void CWnd::CheckDlgButton(int id, UINT check) {
    ::CheckDlgButton(m_hWnd, id, check);
}
UINT CWnd::IsDlgButtonChecked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id);
}
// Checks one button and clears the others with ids from `first` to `last`.
void CWnd::CheckRadioButton(int first, int last, int check) {
    ::CheckRadioButton(m_hWnd, first, last, check);
}
// The result may be a temporary object, so use it at once and don't store it.
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// With a null caption the system would title the box "Error"; the application's name takes its
// place.
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
    if (!caption) {
        caption = AfxGetAppName();
    }
    return ::MessageBoxW(m_hWnd, text, caption, type);
}

// The 0 is the system call's reserved argument. With TPM_RETURNCMD in the flags the result is the
// chosen command's id, not a success flag.
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) const {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
// `params` can name a rectangle the menu must not cover.
BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, TPMPARAMS* params) const {
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
}
