// CDialog: a dialog made from a template of the resource chain, modal (DoModal, through the
// controls layer's DialogBoxParamW) or modeless (Create, through CreateDialogParamW).
//
// The dialog window is subclassed by the object when the dialog procedure first hears from it
// (before WM_INITDIALOG), so the message map sees WM_INITDIALOG and everything after, and
// unhandled messages go on to the dialog class's default procedure. OnInitDialog fills the
// controls (UpdateData(FALSE)); the OK button runs OnOK, which reads and checks them
// (UpdateData(TRUE)) and ends the dialog with IDOK only when that succeeded; Cancel, Escape
// and the close box run OnCancel.
//
// A modeless dialog runs IsDialogMessageW in its PreTranslateMessage, so the application's
// pump gives it the dialog keyboard (Tab, Enter, Escape, mnemonics). A modal dialog's keys
// are the dialog manager's own loop's: PreTranslateMessage is not called while it runs.
#pragma once

#include "controls/dialog.h"
#include "framework/wnd.h"

class CDialog : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR template_name, CWnd* parent = nullptr);

    // Modeless: creates the dialog (shown if its template says WS_VISIBLE).
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL Create(LPCWSTR template_name, CWnd* parent = nullptr);
    BOOL CreateIndirect(const win::DialogTemplate* dialog_template, CWnd* parent = nullptr);

    // Runs the dialog modally; answers the EndDialog result, or -1 when it could not be
    // made (no such template, no window).
    virtual INT_PTR DoModal();

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int result);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    // DC_HASDEFID in the high word and the id in the low one, or 0.
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    // The dialog's own map first, then the application (menu commands of a dialog's owner).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    LPCWSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // The owner of a modal or modeless dialog: the given parent, else the main window.
    HWND OwnerWindow() const;

    INT_PTR m_nModalResult = 0;
    bool m_bModal = false;

    CONTORA_DECLARE_MESSAGE_MAP()
};

// The dialog procedure of CDialog's dialogs.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
