/*
 * Makes a scroll view out of a dialog template, to be used as a pane. Create changes a copy of the
 * template into a child without a frame and registers the view as pending; FormViewDlgProc takes
 * it up on the dialog's first message, subclasses the window and sends a WM_CREATE. After that
 * Create sets the id, scroll sizes and position. Later the view passes keys to the dialog keyboard
 * handling and remembers which control had the focus.
 */
#include "framework/form_view.h"

#include "base/error.h"
#include "controls/dialog.h"
#include "framework/module_state.h"
#include "win/dialog_template.h"
#include "win/focus.h"
#include "win/resource.h"
#include "win/window_pos.h"

namespace {

// A pane has no frame of its own.
constexpr DWORD kFrameStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME | DS_MODALFRAME |
                               DS_CENTER | DS_ABSALIGN | WS_VISIBLE;

}  // namespace

INT_PTR FormViewDlgProc(HWND hwnd, UINT, WPARAM, LPARAM) {
    if (CWnd::FromHandlePermanent(hwnd)) {
        // WM_INITDIALOG: FALSE, the pane takes the focus when it is activated.
        return FALSE;
    }
    // The first message arrives while CreateDialogIndirectParamW still runs, so the view is
    // fetched from the pending slot that Create has filled. Once subclassed, the window is found
    // by the test above.
    auto* form =
        dynamic_cast<CFormView*>(framework::TakePendingWindow(framework::PendingKind::kDialog));
    if (!form || !form->SubclassWindow(hwnd)) {
        return FALSE;
    }
    form->SendCreate(hwnd);
    return FALSE;
}

CONTORA_IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CONTORA_BEGIN_MESSAGE_MAP(CFormView, CScrollView)
CONTORA_ON_WM_SETFOCUS()
CONTORA_END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)) {}

CFormView::CFormView(LPCWSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

CFormView::~CFormView() = default;

// The window's own WM_CREATE has gone by before the view is attached, so one is rebuilt from the
// window as it stands. Handlers then see a CREATESTRUCT as in any other view, with the create
// context as its parameter.
void CFormView::SendCreate(HWND hwnd) {
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    CREATESTRUCTW cs{};
    cs.lpCreateParams = m_pCreateContext;
    cs.hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    cs.hwndParent = ::GetParent(hwnd);
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.style = ::GetWindowLongW(hwnd, GWL_STYLE);
    cs.dwExStyle = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
    cs.lpszClass = WC_DIALOG;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // Only noted here, because the dialog is still being created; Create destroys the window
        // once that call is back.
        m_bCreateFailed = TRUE;
    }
}

BOOL CFormView::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, LPVOID param) {
    // The view keeps its existing window, so PostNcDestroy is not run here. The other failures do
    // run it, and a view that deletes itself there must not be used after FALSE.
    if (m_hWnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!pParentWnd || !pParentWnd->m_hWnd) {
        SetLastError(ERROR_INVALID_PARAMETER);
        PostNcDestroy();
        return FALSE;
    }
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    const win::DialogTemplate* source = win::LoadDialogTemplate(module, m_lpszTemplateName);
    if (!source) {
        PostNcDestroy();
        return FALSE;
    }
    // A copy, so that the loaded template stays as it is for the next view.
    win::DialogTemplate form = *source;
    // WS_VISIBLE is among the styles removed: the pane stays hidden until it has its place, and is
    // shown at the end if dwStyle asks for it.
    form.style = (form.style & ~kFrameStyles) | WS_CHILD | DS_CONTROL | DS_SETFONT;
    form.ex_style |= WS_EX_CONTROLPARENT;
    if (dwStyle & WS_BORDER) {
        form.ex_style |= WS_EX_CLIENTEDGE;
    }
    form.x = form.y = 0;
    if (lpszWindowName) {
        form.title = lpszWindowName;
    }

    m_pCreateContext = static_cast<CCreateContext*>(param);
    m_bCreateFailed = FALSE;
    HWND hwnd = nullptr;
    bool consumed = false;
    {
        // The scope covers just the dialog call, and Consumed() tells whether the dialog procedure
        // took the view.
        framework::PendingScope pending(this, framework::PendingKind::kDialog);
        hwnd = ::CreateDialogIndirectParamW(module, &form, pParentWnd->m_hWnd, FormViewDlgProc, 0);
        consumed = pending.Consumed();
    }
    m_pCreateContext = nullptr;
    if (!consumed) {
        // The window (if any) never reached the view: nothing of it is ours.
        if (hwnd) {
            ::DestroyWindow(hwnd);
        }
        PostNcDestroy();
        return FALSE;
    }
    if (!hwnd) {
        // The dialog was destroyed after the view took it: PostNcDestroy has run.
        return FALSE;
    }
    if (m_bCreateFailed) {
        DestroyWindow();
        return FALSE;
    }

    SetDlgCtrlID(static_cast<int>(nID));
    CRect client;
    GetClientRect(client);
    // The client size is still the template's here, which makes it the scroll range. If the move
    // below came first, the range would be the pane's size and a small pane would not scroll to
    // the hidden controls.
    SetScrollSizes(MM_TEXT, client.Size());
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwStyle & WS_VISIBLE) {
        ShowWindow(SW_SHOWNA);
    }
    return TRUE;
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    if (CScrollView::PreTranslateMessage(pMsg)) {
        return TRUE;
    }
    bool keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    if (!keyboard || !m_hWnd) {
        return FALSE;
    }
    // Keys for windows outside this pane are left alone.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) {
        return FALSE;
    }
    // Handles Tab, arrows and the like; TRUE means the message is already dispatched and must not
    // be sent again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CFormView::OnInitialUpdate() {
    // Runs DoDataExchange, so a derived class can use its control members once this method
    // returns.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) {}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (!bActivate && m_hWnd) {
        HWND focus = ::GetFocus();
        // A focus outside the pane is not stored, so the control noted before is kept.
        if (focus && ::IsChild(m_hWnd, focus)) {
            m_hWndFocus = focus;
        }
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnSetFocus(CWnd* pOldWnd) {
    // The control may have been destroyed, hidden or disabled since, and its handle may by now
    // belong to a window elsewhere. Only a usable child gets the focus back.
    if (m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus) &&
        ::IsWindowVisible(m_hWndFocus) && ::IsWindowEnabled(m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        return;
    }
    CScrollView::OnSetFocus(pOldWnd);
}
