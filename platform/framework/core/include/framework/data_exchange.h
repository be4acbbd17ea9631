// Dialog data exchange: DoDataExchange(CDataExchange*) moves values between a window's
// controls and its members, in one direction per call (UpdateData(FALSE) fills the controls,
// UpdateData(TRUE) reads and checks them).
//
// A check that fails shows its warning, puts the focus back into the control at fault (an
// edit gets its text selected) and marks the exchange failed; the DDX and DDV calls after it
// do nothing, and UpdateData answers FALSE. No exception is thrown: code of its own in a
// DoDataExchange that must not run after a failure tests dx->Failed().
//
// The warnings are the resource chain's strings AFX_IDP_PARSE_INT and
// AFX_IDP_PARSE_STRING_SIZE when a module has them, otherwise built-in English texts.
#pragma once

#include "framework/cstring.h"
#include "win/types.h"

class CWnd;

inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control with that id, remembered as the one a failure puts the focus back into.
    // Null (and the exchange failed) when the window has no such control.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Focus back into the last prepared control; the exchange has failed.
    void Fail();
    BOOL Failed() const { return m_bFailed; }

private:
    BOOL m_bFailed = FALSE;
};

// Subclasses the control with the object the first time (SubclassDlgItem).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// An edit's (or any window's) text.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Decimal text. Reading takes the leading number after blanks (with a sign); a text that
// does not start with one fails with the warning.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
// Decimal text read leniently: the leading number, 0 when the text has none (no warning).
void DDX_TextLenient(CDataExchange* dx, int id, int& value);
// A check box: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The group of radio buttons that starts at id (up to the next WS_GROUP): the index of the
// checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// A combo box's text; filling selects the first entry that starts with the text, else (for
// an editable combo) sets the text.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// The same, selecting only an entry equal to the text (ignoring case).
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);

// Checks the last exchanged text's length; filling limits the control's text instead.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max_chars);
