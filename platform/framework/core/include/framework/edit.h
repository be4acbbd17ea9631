// CEdit: the "Edit" class as a framework object.
#pragma once

#include "controls/basic_controls.h"
#include "controls/edit.h"
#include "framework/wnd.h"

// These go in the message map of the window that receives the edit's WM_COMMAND notifications,
// normally its parent; cmd_id is the edit's control id.
#define CONTORA_ON_EN_CHANGE(cmd_id, fn) CONTORA_ON_CONTROL(EN_CHANGE, cmd_id, fn)
#define CONTORA_ON_EN_UPDATE(cmd_id, fn) CONTORA_ON_CONTROL(EN_UPDATE, cmd_id, fn)
#define CONTORA_ON_EN_SETFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(EN_SETFOCUS, cmd_id, fn)
#define CONTORA_ON_EN_KILLFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(EN_KILLFOCUS, cmd_id, fn)
#define CONTORA_ON_EN_MAXTEXT(cmd_id, fn) CONTORA_ON_CONTROL(EN_MAXTEXT, cmd_id, fn)

// The class adds no fields of its own: text, selection, limits and flags live in the control, and
// the methods reach them by message, so the window must exist first.
class CEdit : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_EDITW, nullptr, style, rect, parent, id);
    }
    // The selection: start in the low word, end in the high word.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    // Full 32-bit positions, which the packed overload cannot carry: an end of 70000 would come
    // back there as 4464 (70000 - 65536). The message writes DWORDs, hence the locals.
    void GetSel(int& start, int& end) const {
        DWORD start_pos = 0;
        DWORD end_pos = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start_pos),
                    reinterpret_cast<LPARAM>(&end_pos));
        start = static_cast<int>(start_pos);
        end = static_cast<int>(end_pos);
    }
    // (0, -1) selects everything; the caret goes to the end and is scrolled into view unless
    // no_scroll.
    void SetSel(int start, int end, BOOL no_scroll = FALSE) {
        // A start of -1 drops the selection; the cast keeps it as -1 by sign extension.
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!no_scroll) {
            SendMessage(EM_SCROLLCARET);
        }
    }
    void SetSel(DWORD selection, BOOL no_scroll = FALSE) {
        // The end is sign-extended so that 0xFFFF0000 unpacks to (0, -1) and selects everything;
        // packed ends are therefore limited to 32767.
        SetSel(LOWORD(selection), static_cast<short>(HIWORD(selection)), no_scroll);
    }
    // With nothing selected the text is inserted at the caret.
    void ReplaceSel(LPCWSTR text, BOOL can_undo = FALSE) {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
    }
    void Clear() { SendMessage(WM_CLEAR); }
    // Limits what the user can enter, not text set by the program; 0 stands for the control's own
    // maximum.
    void SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL read_only = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(read_only)));
    }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) {
        SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // -1 means the line with the caret.
    int LineIndex(int line = -1) const {
        return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
    }
    // Takes a character index, not a line number: for line n, pass LineIndex(n).
    int LineLength(int char_index = -1) const {
        return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(char_index)));
    }
    int LineFromChar(int char_index = -1) const {
        return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(char_index)));
    }
    void LineScroll(int lines, int chars = 0) {
        // The message wants characters first and lines second, the reverse of this method's
        // parameters.
        SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
    }
    int GetFirstVisibleLine() const {
        return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
    }
    void SetPasswordChar(WCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
    WCHAR GetPasswordChar() const { return static_cast<WCHAR>(SendMessage(EM_GETPASSWORDCHAR)); }
    void SetMargins(UINT left, UINT right) {
        // Both flags are needed for both margins to change; margins 4 and 6 travel as 0x00060004.
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
    }
    DWORD GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
    CPoint PosFromChar(UINT index) const { return CPoint(SendMessage(EM_POSFROMCHAR, index)); }
    int CharFromPos(CPoint pt) const {
        return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, PointToLParam(pt)));
    }
    void GetRect(LPRECT rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
};
