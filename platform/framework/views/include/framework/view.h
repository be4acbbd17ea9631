// CView: a child window that draws its content in OnDraw and lives in a frame or in a pane of
// a splitter, created by its run-time class with a CCreateContext.
//
// Painting: WM_PAINT → OnPrepareDC(dc) (the place to set the origin or anything else the
// drawing depends on) → OnDraw(dc). Updates: WM_INITIALUPDATE (from the frame's
// InitialUpdateFrame) → OnInitialUpdate → OnUpdate(nullptr, 0, nullptr), whose default
// repaints the view. Activation: a click in a view makes it its frame's active view; the view
// that becomes active takes the focus when its top-level window is the active one.
//
// A view object deletes itself after its window is destroyed (m_bAutoDelete, on by default).
//
// Left out: documents (GetDocument is not offered), printing and print preview (OnPrepareDC's
// CPrintInfo is always null), OLE drag and drop and in-place activation.
#pragma once

#include "framework/create_context.h"
#include "framework/frame_layout.h"
#include "framework/wnd.h"

class CFrameWnd;
class CPrintInfo;  // printing is not part of this framework; always null

class CView : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    // Draws the view's content; dc is already prepared by OnPrepareDC.
    virtual void OnDraw(CDC* pDC) = 0;
    // Prepares a DC for OnDraw; the base does nothing.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // The view's first update, before it is shown: the base calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The content changed; the base repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The frame's active view changed. The base takes the focus when it becomes active and its
    // top-level window is the active window.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL m_bAutoDelete = TRUE;

protected:
    // WS_BORDER becomes a sunken client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM wp, LPARAM lp);

    CONTORA_DECLARE_MESSAGE_MAP()
};
