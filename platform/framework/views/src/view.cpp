/*
 * Draws and refreshes a view window and tells its frame which view is active. A WM_INITIALUPDATE
 * message leads through OnInitialUpdate to OnUpdate, which only invalidates the window; the
 * drawing follows in OnPaint, with OnPrepareDC before OnDraw. A mouse click makes the view its
 * frame's active one, and OnDestroy makes the frame forget it.
 */
#include "framework/view.h"

#include "framework/frame_wnd.h"
#include "win/focus.h"

CONTORA_IMPLEMENT_DYNAMIC(CView, CWnd)

CONTORA_BEGIN_MESSAGE_MAP(CView, CWnd)
CONTORA_ON_WM_DESTROY()
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_MOUSEACTIVATE()
CONTORA_ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
CONTORA_END_MESSAGE_MAP()

CView::CView() = default;
CView::~CView() = default;

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.style & WS_BORDER) {
        cs.style &= ~static_cast<LONG>(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return CWnd::PreCreateWindow(cs);
}

void CView::PostNcDestroy() {
    // Nothing may touch the object after this delete, so an auto-deleting view has to live on the
    // heap.
    if (m_bAutoDelete) {
        delete this;
    }
}

void CView::OnDestroy() {
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->ForgetView(this);
    }
    CWnd::OnDestroy();
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (!bActivate || pActivateView != this || !m_hWnd) {
        return;
    }
    HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    // Focus is taken only when the top-level window is already active, so activating a view in a
    // background window does not steal it.
    if (top && ::GetActiveWindow() == top) {
        SetFocus();
    }
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) {
        return result;
    }
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this) {
        frame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}
