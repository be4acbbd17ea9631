// CFrameWnd: a window that holds control bars along its sides and one pane (a view, a
// splitter or another frame) in the rest of its client area, keeps track of its active view
// and routes commands to it.
//
// Creation: Create or LoadFrame with a CCreateContext → WM_CREATE → OnCreate →
// OnCreateClient, whose default makes the context's view with id AFX_IDW_PANE_FIRST (59648),
// then RecalcLayout. Layout: RecalcLayout applies delayed ShowControlBar calls, then
// RepositionBars (framework/frame_layout.h) places the bars and gives the rest to the pane; it
// runs on every WM_SIZE. Commands: OnCmdMsg offers a command to the active view first, then
// to the frame's own message map, then to the application. The focus given to the frame goes
// to the active view.
//
// A frame object deletes itself after its window is destroyed (m_bAutoDelete, on by
// default); a frame that lives in another object or on the stack clears it.
//
// Left out: documents and document templates, menus (the window system draws no menu bars),
// MDI, the message bar (status texts), Shift+F1 help mode, docking and floating of bars (the
// host's UI library does its own), and frame titles from documents (FWS_ADDTOTITLE is kept as
// a style bit only).
#pragma once

#include <vector>

#include "framework/control_bar.h"
#include "framework/create_context.h"
#include "framework/frame_layout.h"
#include "framework/wnd.h"

class CView;

// Frame styles of the framework (low bits of the window style that frame classes ignore).
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// The window style of views a frame makes in OnCreateClient: a child with a sunken edge
// (WS_BORDER becomes WS_EX_CLIENTEDGE in CView::PreCreateWindow).
inline constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

class CFrameWnd : public CWnd {
    CONTORA_DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // CW_USEDEFAULT place and size.
    static const CRect rectDefault;

    // A frame with the framework's frame class (or class_name), created with the context as
    // its creation parameter. A frame with a parent and WS_CHILD in its style (it is not
    // added) lives inside that window. The sixth parameter is the extended style, not an id
    // as in CWnd::Create: a child frame's id is 0.
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName,
                        DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CWnd* pParentWnd = nullptr, DWORD dwExStyle = 0,
                        CCreateContext* pContext = nullptr);
    // Create with the title from string resource nIDResource (its text up to the first
    // "\n"), loaded through the resource chain; no title when the string is missing.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // Makes the view of pContext->m_pNewViewClass as a child pane with that id; null when the
    // class is missing, not a CWnd or its window cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    // Places the control bars and the pane. bNotify is accepted for compatibility: there is
    // no in-place activation to tell.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Lays out again later (a message posted to the frame), once however often it is asked.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    // Shows or hides a bar and lays the frame out again; with bDelay the change waits for the
    // next layout (which is posted).
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The child control bar with that id, or null.
    CControlBar* GetControlBar(UINT nID) const;

    CView* GetActiveView() const { return m_pViewActive; }
    // Makes pViewNew the active view; the old one hears OnActivateView(FALSE...), the new one
    // OnActivateView(TRUE...) when bNotify.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // This frame (there are no MDI children).
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Makes the first pane the active view when there is none, sends WM_INITIALUPDATE to
    // every descendant (views call OnInitialUpdate) and shows the frame when bMakeVisible.
    void InitialUpdateFrame(void* pDoc, BOOL bMakeVisible);
    // Shows the frame (nCmdShow -1: SW_SHOW, or SW_RESTORE when it is minimised) and brings
    // it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);

    // The active view, then the frame's own map, then the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CFrameWnd* AsFrameWnd() override { return this; }
    BOOL IsFrameWnd() const override { return TRUE; }

    BOOL m_bAutoDelete = TRUE;
    // Space kept free around the pane by reposExtra layouts (borders a subclass sets).
    CRect m_rectBorder;

protected:
    // Makes the context's view (when the context names a class) with id AFX_IDW_PANE_FIRST.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    LRESULT OnRecalcParent(WPARAM wp, LPARAM lp);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);

    CONTORA_DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;
    BOOL m_bLayoutPosted = FALSE;

private:
    friend class CView;
    // A view going away stops being the active one.
    void ForgetView(CView* view);
};
