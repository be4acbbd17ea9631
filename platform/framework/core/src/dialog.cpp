/*
 * Runs modal and modeless dialogs from templates and ties each window to its CDialog object.
 * Creation registers the object as pending, and AfxDlgProc claims it and subclasses the window
 * when a message arrives for a handle it does not know yet. WM_INITDIALOG then leads to
 * OnInitDialog, which copies the members into the controls. OnOK copies them back and ends the
 * dialog, while OnCancel ends it without reading anything.
 */
#include "framework/dialog.h"

#include "framework/app.h"
#include "framework/module_state.h"
#include "win/resource.h"

CONTORA_IMPLEMENT_DYNAMIC(CDialog, CWnd)

CONTORA_BEGIN_MESSAGE_MAP(CDialog, CWnd)
CONTORA_ON_COMMAND(IDOK, OnOK)
CONTORA_ON_COMMAND(IDCANCEL, OnCancel)
CONTORA_END_MESSAGE_MAP()

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) {
        // A dialog can get messages such as WM_SETFONT before WM_INITDIALOG delivers the creation
        // parameter, so the object comes from the pending slot instead.
        wnd = framework::TakePendingWindow(framework::PendingKind::kDialog);
        if (!wnd || !wnd->SubclassWindow(hwnd)) {
            return FALSE;
        }
    }
    if (message == WM_INITDIALOG) {
        auto* dialog = dynamic_cast<CDialog*>(wnd);
        return dialog ? dialog->OnInitDialog() : TRUE;
    }
    return FALSE;
}

CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(template_id)),
      m_nIDHelp(template_id),
      m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR template_name, CWnd* parent)
    : m_lpszTemplateName(template_name), m_pParentWnd(parent) {}

HWND CDialog::OwnerWindow() const {
    if (m_pParentWnd) {
        return m_pParentWnd->GetSafeHwnd();
    }
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    return Create(MAKEINTRESOURCEW(template_id), parent);
}

BOOL CDialog::Create(LPCWSTR template_name, CWnd* parent) {
    if (m_hWnd) {
        return FALSE;
    }
    m_lpszTemplateName = template_name;
    // An integer ID is carried in the pointer itself, so template 200 yields m_nIDHelp 200; a
    // named template leaves the field as it was.
    if (IS_INTRESOURCE(template_name)) {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(template_name));
    }
    m_pParentWnd = parent;
    m_bModal = false;
    HINSTANCE module = AfxFindResourceHandle(template_name, RT_DIALOG);
    // Has to be alive during creation, since AfxDlgProc already runs inside that call.
    framework::PendingScope pending(this, framework::PendingKind::kDialog);
    HWND hwnd = ::CreateDialogParamW(module, template_name, OwnerWindow(), AfxDlgProc,
                                     reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr;
}

BOOL CDialog::CreateIndirect(const win::DialogTemplate* dialog_template, CWnd* parent) {
    if (m_hWnd) {
        return FALSE;
    }
    m_pParentWnd = parent;
    m_bModal = false;
    framework::PendingScope pending(this, framework::PendingKind::kDialog);
    HWND hwnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), dialog_template, OwnerWindow(),
                                             AfxDlgProc, reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr;
}

INT_PTR CDialog::DoModal() {
    // The same -1 that DialogBoxParamW gives when creation fails also covers a dialog already open
    // or one without a template.
    if (m_hWnd || !m_lpszTemplateName) {
        return -1;
    }
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    m_bModal = true;
    m_nModalResult = -1;
    INT_PTR result;
    {
        framework::PendingScope pending(this, framework::PendingKind::kDialog);
        result = ::DialogBoxParamW(module, m_lpszTemplateName, OwnerWindow(), AfxDlgProc,
                                   reinterpret_cast<LPARAM>(this));
    }
    m_bModal = false;
    if (m_hWnd) {
        // The dialog manager destroys the window; an object that missed it lets go here.
        Detach();
    }
    return result;
}

// An override should fill its lists before calling this, because UpdateData may select entries in
// them. TRUE leaves the initial focus to the dialog manager.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// In a modal dialog, result becomes the value DoModal returns. A modeless dialog is only hidden,
// so its owner still has to call DestroyWindow.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    ::EndDialog(m_hWnd, result);
}

void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, FALSE);
}
void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, FALSE);
}
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) {
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
    }
}
void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id, 0);
}
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}
void CDialog::MapDialogRect(LPRECT rect) const {
    ::MapDialogRect(m_hWnd, rect);
}

// TRUE means that IsDialogMessageW has processed the message, so it must not be dispatched again.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
    bool keyboard = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    if (!m_hWnd || (!keyboard && !mouse)) {
        return FALSE;
    }
    return ::IsDialogMessageW(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    // Unhandled commands and their update requests go on to the application; other notification
    // codes and IDs from 0xF000 up stop here.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000) {
        return FALSE;
    }
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
