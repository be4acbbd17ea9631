// CComboBox: the "ComboBox" class as a framework object. An owner-drawn combo draws its rows
// in DrawItem and measures them in MeasureItem, reached through reflection like CButton's.
#pragma once

#include "controls/basic_controls.h"
#include "controls/combo_box.h"
#include "framework/wnd.h"

// These entries belong in the message map of the combo's parent, which receives the notifications.
// Each ties one code from the control cmd_id to the handler fn.
#define CONTORA_ON_CBN_SELCHANGE(cmd_id, fn) CONTORA_ON_CONTROL(CBN_SELCHANGE, cmd_id, fn)
// SELENDOK reports an accepted choice and SELENDCANCEL an abandoned one, so a handler that acts on
// the final choice should not rely on SELCHANGE alone.
#define CONTORA_ON_CBN_SELENDOK(cmd_id, fn) CONTORA_ON_CONTROL(CBN_SELENDOK, cmd_id, fn)
#define CONTORA_ON_CBN_SELENDCANCEL(cmd_id, fn) CONTORA_ON_CONTROL(CBN_SELENDCANCEL, cmd_id, fn)
// EDITUPDATE comes before the changed text is drawn, EDITCHANGE after it.
#define CONTORA_ON_CBN_EDITCHANGE(cmd_id, fn) CONTORA_ON_CONTROL(CBN_EDITCHANGE, cmd_id, fn)
#define CONTORA_ON_CBN_EDITUPDATE(cmd_id, fn) CONTORA_ON_CONTROL(CBN_EDITUPDATE, cmd_id, fn)
#define CONTORA_ON_CBN_DROPDOWN(cmd_id, fn) CONTORA_ON_CONTROL(CBN_DROPDOWN, cmd_id, fn)
#define CONTORA_ON_CBN_CLOSEUP(cmd_id, fn) CONTORA_ON_CONTROL(CBN_CLOSEUP, cmd_id, fn)
#define CONTORA_ON_CBN_SETFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(CBN_SETFOCUS, cmd_id, fn)
#define CONTORA_ON_CBN_KILLFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(CBN_KILLFOCUS, cmd_id, fn)
#define CONTORA_ON_CBN_DBLCLK(cmd_id, fn) CONTORA_ON_CONTROL(CBN_DBLCLK, cmd_id, fn)

// Keeps no data of its own: rows, selection and item data live in the control, and the calls turn
// into CB_ messages. The window must therefore exist before they are used. Calls that answer an
// index or a length give CB_ERR (-1) on failure.
class CComboBox : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_COMBOBOXW, nullptr, style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Index -1 clears the selection, and the answer is then -1 as well, although nothing failed.
    // The parent gets no CBN_SELCHANGE for a selection made this way.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // Use the answered index for later calls: in a combo with CBS_SORT the new row need not be the
    // last one.
    int AddString(LPCWSTR text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Puts the row exactly at index, even in a sorted combo; -1 appends it.
    int InsertString(int index, LPCWSTR text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Rows after the deleted one move up by one, so delete from the end when removing several by
    // index.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetLBTextLen(int index) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The control copies without knowing the buffer's size. It must hold GetLBTextLen(index) + 1
    // characters: a text of 4 needs 5, with the terminating null.
    int GetLBText(int index, LPWSTR buffer) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int index, CString& text) const;
    // A bad index answers CB_ERR widened to all bits set, which looks the same as a stored value
    // of -1.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // On failure this is a pointer with all bits set, not null, so a null test does not catch a
    // bad index.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) {
        return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
    }
    // Searches after start (-1: from the top); FindString matches a prefix, ignoring case.
    int FindString(int start, LPCWSTR text) const {
        return static_cast<int>(
            SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Compares the whole text, still ignoring case, where FindString is content with a prefix.
    int FindStringExact(int start, LPCWSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Matches a prefix like FindString and also selects the row found. Without a match the
    // selection stays as it was.
    int SelectString(int start, LPCWSTR text) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Limits what the user can type; text that is already there is not shortened.
    BOOL LimitText(int max) {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max)));
    }
    // The edit field's selection: start in the low word, end in the high word.
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    // Both positions are cut to 16 bits: start 2 and end 5 travel as 0x00050002. An end of -1
    // becomes 0xFFFF, which the control reads as the end of the text, so (0, -1) selects
    // everything.
    BOOL SetEditSel(int start, int end) {
        return static_cast<BOOL>(SendMessage(
            CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    // The rectangle is that of the dropped-down state, in screen coordinates.
    void GetDroppedControlRect(LPRECT rect) const {
        SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
    }
    // index -1: the selection field's height.
    int SetItemHeight(int index, UINT height) {
        return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
    }
    int GetItemHeight(int index) const {
        return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
    int SetTopIndex(int index) {
        return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index)));
    }
    BOOL SetMinVisibleItems(int count) {
        return static_cast<BOOL>(SendMessage(CB_SETMINVISIBLE, static_cast<WPARAM>(count)));
    }

    // Owner-drawn rows: the defaults do nothing (CompareItem answers 0).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    // The row height goes back through itemHeight in the structure.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);
    // Answers negative, 0 or positive, as the first item sorts before, with or after the second.
    // The default 0 gives a sorted owner-drawn combo no order, so such a combo needs an override.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT cis);
    // The place to free what a row's item data points to, since the control stores only the value.
    virtual void DeleteItem(LPDELETEITEMSTRUCT dis);
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
