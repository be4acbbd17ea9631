/*
 * Implements a frame window that makes a client view, shares its client area between control bars
 * and that view, and routes focus and commands to the active view. Creation reaches OnCreate,
 * which makes the pane through OnCreateClient and CreateView and then lays it out.
 * InitialUpdateFrame is called after creation and picks the active view if none is set. Later
 * layouts run through RecalcLayout, at once or by a message from DelayRecalcLayout;
 * m_bLayoutPosted tells whether a posted one is still due.
 */
#include "framework/frame_wnd.h"

#include "base/error.h"
#include "framework/app.h"
#include "framework/view.h"
#include "pane_creation.h"
#include "win/cursor.h"
#include "win/focus.h"
#include "win/load_image.h"
#include "win/resource.h"
#include "win/sys_color.h"

namespace {

// The view of the first pane. A splitter in the first pane has its own first pane under the
// same id, and so on down: the view is at the bottom of that chain.
CView* FirstPaneView(CWnd* frame) {
    CWnd* wnd = frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    // The walk ends with null when a pane has no inner first pane or the inner window has no
    // permanent wrapper.
    while (wnd && !dynamic_cast<CView*>(wnd)) {
        HWND inner = ::GetDlgItem(wnd->m_hWnd, AFX_IDW_PANE_FIRST);
        wnd = inner ? CWnd::FromHandlePermanent(inner) : nullptr;
    }
    return dynamic_cast<CView*>(wnd);
}

}  // namespace

CONTORA_IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

CONTORA_BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_SETFOCUS()
CONTORA_ON_WM_DESTROY()
CONTORA_ON_MESSAGE(WM_RECALCPARENT, OnRecalcParent)
CONTORA_ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
CONTORA_END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        // Frames paint nothing of their own: their children cover them.
        cs.lpszClass = AfxRegisterWndClass(
            CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1)));
    }
    // FWS_* are the framework's bits, not the window's.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
    // Keeps the frame's background erase from painting over its children, which would flicker on
    // each resize.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, DWORD dwExStyle,
                       CCreateContext* pContext) {
    // CW_USEDEFAULT in rect.left alone decides for all four values. With rectDefault, computing
    // the width as 0 - CW_USEDEFAULT would be meaningless.
    bool default_place = rect.left == CW_USEDEFAULT;
    int x = default_place ? CW_USEDEFAULT : rect.left;
    int y = default_place ? CW_USEDEFAULT : rect.top;
    int cx = default_place ? CW_USEDEFAULT : rect.right - rect.left;
    int cy = default_place ? CW_USEDEFAULT : rect.bottom - rect.top;
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    return CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, parent,
                          nullptr, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    CString title;
    // Only the text before the first newline becomes the title: "Drawing\nPlan" gives "Drawing".
    // If the string cannot be loaded, the title stays empty and Create gets null.
    if (title.LoadString(nIDResource)) {
        int end = title.Find(u'\n');
        if (end >= 0) {
            title = title.Left(end);
        }
    }
    return Create(nullptr, title.IsEmpty() ? nullptr : title.GetString(), dwDefaultStyle,
                  rectDefault, pParentWnd, 0, pContext);
}

void CFrameWnd::PostNcDestroy() {
    // Runs once the window is gone. A frame that is not on the heap needs m_bAutoDelete off, and
    // with it on no pointer to the frame may be used after destruction.
    if (m_bAutoDelete) {
        delete this;
    }
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) {
        return -1;
    }
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context)) {
        // Returning -1 makes window creation fail, so a view that cannot be made fails the frame's
        // Create as well.
        return -1;
    }
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A missing context or class is a valid frame without a pane, not an error.
    if (pContext && pContext->m_pNewViewClass) {
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A copy takes the frame pointer, so the caller's context stays unchanged.
    CCreateContext context = *pContext;
    context.m_pCurrentFrame = this;
    // The pane starts with an empty rectangle; the next RecalcLayout gives it its place.
    return framework::detail::CreatePane(pContext->m_pNewViewClass, this, nID, AFX_WS_DEFAULT_VIEW,
                                         CRect(), &context);
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (m_bInRecalcLayout || !m_hWnd) {
        return;
    }
    // Showing or moving children can lead back here; the flag makes such a nested call return at
    // once.
    m_bInRecalcLayout = TRUE;
    // Cleared before the work, so a delay requested during the layout posts a new message instead
    // of being lost.
    m_bLayoutPosted = FALSE;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) {
            bar->ApplyDelayedShow();
        }
    }
    // The pending shows are settled by now, so the space is shared according to the bars' final
    // visibility.
    framework::RepositionBars(this, 0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL) {
    if (m_bLayoutPosted || !m_hWnd) {
        return;
    }
    // The flag keeps the result of the post: if posting fails it stays clear and the next call
    // tries again.
    m_bLayoutPosted = PostMessage(WM_RECALCPARENT);
}

LRESULT CFrameWnd::OnRecalcParent(WPARAM, LPARAM) {
    // A direct RecalcLayout may have run since the post and cleared the flag; then nothing is left
    // to do.
    if (m_bLayoutPosted) {
        RecalcLayout();
    }
    return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // A delayed layout is due at the latest now. The bars hear the message themselves: the
    // application sends it to every descendant of its main window.
    if (m_bLayoutPosted) {
        RecalcLayout();
    }
    return 0;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd) {
        return;
    }
    if (bDelay) {
        // The wish is only recorded here; RecalcLayout applies it before it shares out the space.
        pBar->DelayShow(bShow);
        DelayRecalcLayout();
        return;
    }
    pBar->DelayShow(bShow);
    if (pBar->ApplyDelayedShow()) {
        RecalcLayout();
    }
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
    if (!m_hWnd) {
        return nullptr;
    }
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (static_cast<UINT>(::GetDlgCtrlID(child)) != nID) {
            continue;
        }
        // A child with the right id that is not a control bar is passed over and the search goes
        // on.
        if (auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) {
            return bar;
        }
    }
    return nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (pViewNew == old) {
        return;
    }
    // Stored before the handlers run, so they already see the new active view.
    m_pViewActive = pViewNew;
    if (bNotify && old) {
        old->OnActivateView(FALSE, pViewNew, old);
    }
    // The old view's handler may have changed it again.
    if (bNotify && pViewNew && m_pViewActive == pViewNew) {
        pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

void CFrameWnd::ForgetView(CView* view) {
    if (m_pViewActive == view) {
        m_pViewActive = nullptr;
    }
}

void CFrameWnd::InitialUpdateFrame(void*, BOOL bMakeVisible) {
    if (!m_pViewActive) {
        if (CView* view = FirstPaneView(this)) {
            // Not notified yet, because the views get their initial update below; OnActivateView
            // follows after that if the frame is made visible.
            SetActiveView(view, FALSE);
        }
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        ActivateFrame();
        if (m_pViewActive) {
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
        }
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    if (!(GetStyle() & WS_CHILD)) {
        BringWindowToTop();
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The first of view, frame and application to handle the command ends the search.
    if (CView* view = m_pViewActive; view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has next to no client area, and a layout would squeeze the children to
    // nothing.
    if (nType != SIZE_MINIMIZED) {
        RecalcLayout();
    }
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive && m_pViewActive->m_hWnd) {
        m_pViewActive->SetFocus();
        return;
    }
    CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnDestroy() {
    // WM_DESTROY reaches the frame before its children are destroyed, so nothing is routed to a
    // view that is about to go.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}
