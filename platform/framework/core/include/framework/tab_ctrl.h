// CTabCtrl: the tab control ("SysTabControl32") as a framework object.
#pragma once

#include "controls/tab_control.h"
#include "framework/image_list.h"
#include "framework/wnd.h"

// Turns calls on a tab control into messages to its window, which holds the tabs, the selection
// and the sizes; the object adds no fields of its own. The calls therefore need a window created
// or attached first. Tabs are named by zero-based index, so an index kept across an insertion or
// deletion may name another tab.
class CToolTipCtrl;

class CTabCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TABCONTROLW, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return TabCtrl_GetItemCount(m_hWnd); }
    int InsertItem(int index, const TCITEMW* item) {
        return TabCtrl_InsertItem(m_hWnd, index, item);
    }
    // The default image, -1, is the tab control's value for a tab without an image.
    int InsertItem(int index, LPCWSTR text, int image = -1);
    int InsertItem(UINT mask, int index, LPCWSTR text, int image, LPARAM param);
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    BOOL GetItem(int index, TCITEMW* item) const { return TabCtrl_GetItem(m_hWnd, index, item); }
    BOOL SetItem(int index, TCITEMW* item) {
        return static_cast<BOOL>(
            SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    int GetCurSel() const { return TabCtrl_GetCurSel(m_hWnd); }
    // Answers the previous index. The control sends its parent no TCN_SELCHANGE for this call, so
    // the caller must switch the page itself.
    int SetCurSel(int index) { return TabCtrl_SetCurSel(m_hWnd, index); }
    int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
    // Without the TCS_BUTTONS style, moving the focus also selects the tab and does notify the
    // parent, unlike SetCurSel.
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(index)); }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return TabCtrl_GetItemRect(m_hWnd, index, rect);
    }
    // The caller fills in the point in client coordinates; the answer is -1 when no tab is there.
    int HitTest(TCHITTESTINFO* info) const { return TabCtrl_HitTest(m_hWnd, info); }
    // larger FALSE: the display area of a window rectangle; TRUE: the other way round.
    void AdjustRect(BOOL larger, LPRECT rect) { TabCtrl_AdjustRect(m_hWnd, larger, rect); }
    // Width and height travel as two 16-bit halves, width low: 96 by 24 is sent as 0x00180060. The
    // previous size comes back packed the same way.
    CSize SetItemSize(CSize size) {
        auto old = static_cast<DWORD>(
            SendMessage(TCM_SETITEMSIZE, 0,
                        MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
        return CSize(LOWORD(old), HIWORD(old));
    }
    void SetPadding(CSize size) {
        SendMessage(TCM_SETPADDING, 0,
                    MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    }
    // A width of -1 goes back to the control's default minimum.
    int SetMinTabWidth(int width) {
        return static_cast<int>(SendMessage(TCM_SETMINTABWIDTH, 0, width));
    }
    int GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
    // The answer may be a temporary wrapper, so do not keep it across messages.
    CWnd* GetToolTips() const {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TCM_GETTOOLTIPS)));
    }
    void SetToolTips(CWnd* tooltip) {
        SendMessage(TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tooltip ? tooltip->m_hWnd : nullptr));
    }
};
