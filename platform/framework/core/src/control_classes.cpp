// The thin control classes' run-time classes and the members that are more than one message.
#include "framework/combo_box.h"
#include "framework/common_ctrls.h"
#include "framework/edit.h"
#include "framework/header_ctrl.h"
#include "framework/list_box.h"
#include "framework/module_state.h"
#include "framework/static_ctrl.h"

CONTORA_IMPLEMENT_DYNAMIC(CStatic, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CEdit, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CComboBox, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CListBox, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {

// The owner-draw messages a list or combo handles itself when its map has no reflected
// entry for them.
template <typename Control>
BOOL OwnerDrawChildNotify(Control* control, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    // Acts as a filter: anything but the four owner-draw messages leaves through the default
    // branch, so the second switch needs no default of its own.
    switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
            break;
        default:
            // The CWnd:: qualifier turns off virtual dispatch. An unqualified call would land in
            // the control's own OnChildNotify, which calls this function again without end.
            return control->CWnd::OnChildNotify(message, wp, lp, result);
    }
    // A reflected map entry wins over the members below and is handed `result` itself, so nothing
    // here may overwrite the answer afterwards.
    if (control->ReflectChildNotify(message, wp, lp, result)) {
        return TRUE;
    }
    // Drawing, measuring and deleting answer TRUE; comparing replaces that with the order
    // CompareItem returns.
    LRESULT answer = TRUE;
    switch (message) {
        case WM_DRAWITEM:
            control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
            break;
        case WM_MEASUREITEM:
            control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lp));
            break;
        case WM_COMPAREITEM:
            answer = control->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lp));
            break;
        case WM_DELETEITEM:
            control->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lp));
            break;
    }
    if (result) {
        *result = answer;
    }
    return TRUE;
}

// Asks for the length first, then has the control copy into a buffer with one extra unit for the
// terminating null. Combo and list boxes share this because both take the index in wParam and the
// buffer in lParam and report errors as negative numbers. A bad index or an empty item gives an
// empty string.
CString ItemText(const CWnd* control, UINT length_message, UINT text_message, int index) {
    auto length =
        static_cast<int>(control->SendMessage(length_message, static_cast<WPARAM>(index)));
    CString text;
    if (length > 0) {
        length = static_cast<int>(
            control->SendMessage(text_message, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(text.GetBuffer(length + 1))));
        // The copy's own count sets the final length. An error is turned into 0 because
        // ReleaseBuffer reads a negative length as a request to search for the null.
        text.ReleaseBuffer(length > 0 ? length : 0);
    }
    return text;
}

}  // namespace

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// Only WM_DRAWITEM concerns a static control, so the shared list and combo helper is not used. The
// message counts as handled whether the map or DrawItem took it.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (message != WM_DRAWITEM) {
        return CWnd::OnChildNotify(message, wp, lp, result);
    }
    if (!ReflectChildNotify(message, wp, lp, result)) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
        if (result) {
            *result = TRUE;
        }
    }
    return TRUE;
}

// `text` is replaced even when the index is bad, in which case it ends up empty.
void CComboBox::GetLBText(int index, CString& text) const {
    text = ItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means the two items rank equal, so this default gives a sorted owner-draw combo no order.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    return OwnerDrawChildNotify(this, message, wp, lp, result);
}

void CListBox::GetText(int index, CString& text) const {
    text = ItemText(this, LB_GETTEXTLEN, LB_GETTEXT, index);
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    return OwnerDrawChildNotify(this, message, wp, lp, result);
}

// MAKEINTRESOURCEW packs the number into a pointer value, so ids and names share the lookup below.
BOOL CAnimateCtrl::Open(UINT id) {
    return Open(MAKEINTRESOURCEW(id));
}
BOOL CAnimateCtrl::Open(LPCWSTR name) {
    // The control loads the clip itself, so it needs the module that holds the "AVI" resource as
    // well as the name.
    HINSTANCE module = AfxFindResourceHandle(name, u"AVI");
    return static_cast<BOOL>(
        SendMessage(ACM_OPENW, reinterpret_cast<WPARAM>(module), reinterpret_cast<LPARAM>(name)));
}

// `type` is filled by the length query, so the caller gets it even for a pane without text.
CString CStatusBarCtrl::GetText(int pane, int* type) const {
    int length = GetTextLength(pane, type);
    CString text;
    if (length > 0) {
        SendMessage(SB_GETTEXTW, static_cast<WPARAM>(pane),
                    reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
        text.ReleaseBuffer(length);
    }
    return text;
}
// One answer carries two values: the length in the low word and the drawing type in the high word.
// A pane showing "Ready" has 5 in the low word.
int CStatusBarCtrl::GetTextLength(int pane, int* type) const {
    auto answer = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane)));
    if (type) {
        *type = HIWORD(answer);
    }
    return LOWORD(answer);
}
