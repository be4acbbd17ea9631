// CHeaderCtrl: the "SysHeader32" control as a framework object (the list view's report
// header: CListCtrl::GetHeaderCtrl).
#pragma once

#include "controls/header_control.h"
#include "framework/wnd.h"

// Turns each call into one HDM_ message to the header control's window and casts the answer back.
// No item data is kept here, so what is read is always the control's current state. The window has
// to exist before the item calls mean anything. CListCtrl holds one of these as a member for its
// report header.
class CHeaderCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_HEADERW, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // Answers the new item's index or -1. The mask in item says which of its fields the control
    // reads.
    int InsertItem(int index, HDITEMW* item) {
        return static_cast<int>(SendMessage(HDM_INSERTITEMW, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL GetItem(int index, HDITEMW* item) const {
        return static_cast<BOOL>(
            SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, HDITEMW* item) {
        return static_cast<BOOL>(
            SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(rect)));
    }
    // The caller points layout at a RECT and a WINDOWPOS. The control fills in the header's place
    // and moves the RECT's top below it.
    BOOL Layout(HDLAYOUT* layout) {
        return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
    }
    // The caller sets info->pt in client coordinates; the control fills in the flags and the item,
    // which is -1 when none is hit.
    int HitTest(HDHITTESTINFO* info) const {
        return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
};
