// CListBox: the "ListBox" class as a framework object; owner-drawn rows as in CComboBox.
#pragma once

#include "controls/basic_controls.h"
#include "controls/list_box.h"
#include "framework/wnd.h"

// Drives a list box through its LB_ messages and lets message maps name handlers for its
// notifications. Each macro ties one LBN_ code from a control id to a handler. The class keeps no
// rows of its own: the inline calls pack their arguments into a message and cast the control's
// answer back. Failures therefore arrive as the control's own values, LB_ERR (-1) or LB_ERRSPACE
// (-2). Owner-drawn lists customise their rows by overriding the virtual item methods.
#define CONTORA_ON_LBN_SELCHANGE(cmd_id, fn) CONTORA_ON_CONTROL(LBN_SELCHANGE, cmd_id, fn)
#define CONTORA_ON_LBN_DBLCLK(cmd_id, fn) CONTORA_ON_CONTROL(LBN_DBLCLK, cmd_id, fn)
#define CONTORA_ON_LBN_SELCANCEL(cmd_id, fn) CONTORA_ON_CONTROL(LBN_SELCANCEL, cmd_id, fn)
#define CONTORA_ON_LBN_SETFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(LBN_SETFOCUS, cmd_id, fn)
#define CONTORA_ON_LBN_KILLFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(LBN_KILLFOCUS, cmd_id, fn)

class CListBox : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTBOXW, nullptr, style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // LB_ERR means that nothing is selected. In a multiple-selection list the answer is the row
    // with the focus, so use GetSelItems there.
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // Index -1 clears the selection; the control answers LB_ERR in that case too, though nothing
    // failed.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    int GetSel(int index) const {
        return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
    }
    // For multiple-selection lists only. The flag travels in WPARAM and the row in LPARAM, the
    // reverse of most calls here; row -1 applies the flag to every row.
    int SetSel(int index, BOOL select = TRUE) {
        return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), index));
    }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // The buffer must hold max ints. Answers how many were written, or LB_ERR for a
    // single-selection list.
    int GetSelItems(int max, int* items) const {
        return static_cast<int>(
            SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
    }
    // Both ends share one LPARAM as 16-bit halves, so rows above 65535 cannot be expressed: first
    // 2 and last 5 travel as 0x00050002.
    int SelItemRange(BOOL select, int first, int last) {
        return static_cast<int>(
            SendMessage(LB_SELITEMRANGE, static_cast<WPARAM>(select),
                        MAKELPARAM(static_cast<WORD>(first), static_cast<WORD>(last))));
    }
    // A sorted list puts the row in its sorted place, so use the returned index instead of
    // assuming the end.
    int AddString(LPCWSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Places the row at index without sorting, even in a sorted list; -1 appends.
    int InsertString(int index, LPCWSTR text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Answers the number of rows left. Later rows move up by one, so delete several rows from the
    // highest index down.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetTextLen(int index) const {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    // No buffer size reaches the control, so the buffer needs GetTextLen(index) + 1 characters;
    // the length leaves out the terminating null.
    int GetText(int index, LPWSTR buffer) const {
        return static_cast<int>(
            SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int index, CString& text) const;
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // A failed read gives LB_ERR cast to a pointer, which is all ones and not null.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) {
        return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
    }
    // Matches the start of a row's text, ignoring case. The search begins after row start and
    // wraps round, so -1 covers the list from the top.
    int FindString(int start, LPCWSTR text) const {
        return static_cast<int>(
            SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCWSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCWSTR text) {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) {
        return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
    }
    int GetItemRect(int index, LPRECT rect) const {
        return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(rect)));
    }
    // Index matters only for a variable-height owner-drawn list; otherwise pass 0, and the height
    // applies to all rows.
    int SetItemHeight(int index, UINT height) {
        return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
    }
    int GetItemHeight(int index) const {
        return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
    }
    int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
    // With scroll TRUE the control stops once the row is partly visible; FALSE scrolls until it is
    // fully visible.
    int SetCaretIndex(int index, BOOL scroll = TRUE) {
        return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), scroll));
    }
    int GetAnchorIndex() const { return static_cast<int>(SendMessage(LB_GETANCHORINDEX)); }
    void SetAnchorIndex(int index) { SendMessage(LB_SETANCHORINDEX, static_cast<WPARAM>(index)); }
    // The row under a client point in the low word; the high word is 1 outside the rows.
    UINT ItemFromPoint(CPoint pt, BOOL& outside) const {
        // An answer of 0x00010007 sets outside and gives row 7, the nearest row, so check outside
        // before using the row as a hit.
        auto answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, PointToLParam(pt)));
        outside = HIWORD(answer) != 0;
        return LOWORD(answer);
    }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT cis);
    virtual void DeleteItem(LPDELETEITEMSTRUCT dis);
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
