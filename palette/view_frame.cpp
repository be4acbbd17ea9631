/*
 * Ties one tab's panes to the window above them. Creation runs downwards: the constructor makes
 * the splitter frame object, WM_CREATE makes its window and then lets the forms bind their
 * controls, and each WM_SIZE stretches it over the client area. Requests run upwards: a pane finds
 * its group with FromPane, and the group passes the request to its parent if that is a pane host,
 * or applies the fallback. The host is looked up on each call, so nothing is stored that could go
 * stale.
 */
#include "palette/view_frame.h"

#include "content/content_view.h"
#include "palette/list_ctrl.h"
#include "palette/palette_view.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame_host.h"
#include "win/window.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtViewFrame, CFrameWnd)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtViewFrame, CFrameWnd)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SIZE()
CONTORA_END_MESSAGE_MAP()

namespace {

constexpr double kOptionalPaneShare = 0.2;
constexpr double kPaletteShareWithBoth = 0.6;
constexpr double kPaletteShareWithOne = 0.8;

// Indexed by view mode, so the order must match the mode numbers of SetViewMode.
constexpr DWORD kListStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};

}  // namespace

CVrCtViewFrame::CVrCtViewFrame() : m_splitterFrame(new CVrCtSplitterFrame) {}

CVrCtViewFrame::~CVrCtViewFrame() {
    if (m_splitterFrame && m_splitterFrame->GetSafeHwnd())
        m_splitterFrame->DestroyWindow();
    // The object is owned here from the constructor on, so it is deleted even when its window was
    // never made.
    delete m_splitterFrame;
}

BOOL CVrCtViewFrame::CreatePaneGroup(CWnd* parent, const RECT& rect) {
    return Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 0, nullptr);
}

int CVrCtViewFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    CCreateContext context;
    // Returning -1 from WM_CREATE makes window creation fail, and CreatePaneGroup then returns
    // FALSE.
    if (!m_splitterFrame->Create(nullptr, u"SplitterFrame", WS_CHILD | WS_VISIBLE, client, this, 0,
                                 &context))
        return -1;
    // The forms bind their controls and lay them out.
    m_splitterFrame->InitialUpdateFrame(nullptr, TRUE);
    return 0;
}

void CVrCtViewFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the splitter window; the handle check skips
    // those.
    if (m_splitterFrame && m_splitterFrame->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_splitterFrame->MoveWindow(&client);
    }
}

void CVrCtViewFrame::PostNcDestroy() {
    // The panes go with the window: the view must not reach them any more.
    if (m_view)
        m_view->ForgetPanes();
    // Comes last because the base handling may delete this object; no member may be used after it.
    CFrameWnd::PostNcDestroy();
}

void CVrCtViewFrame::FitOptionalPanes(int height) {
    CVrCtSplitterFrame* frame = m_splitterFrame;
    if (!frame || !frame->GetSafeHwnd())
        return;
    // Fractions are cut off: a height of 473 gives 94 to each optional pane and 283 to the
    // palette, 471 together.
    const int share = static_cast<int>(kOptionalPaneShare * height);
    if (frame->m_previewShown)
        frame->SetPreviewHeight(share);
    if (frame->m_descriptionShown)
        frame->SetDescriptionHeight(share);
    if (frame->m_previewShown && frame->m_descriptionShown)
        frame->m_paletteHeight = static_cast<int>(kPaletteShareWithBoth * height);
    else if (frame->m_previewShown || frame->m_descriptionShown)
        frame->m_paletteHeight = static_cast<int>(kPaletteShareWithOne * height);
    else
        return;
    frame->InnerSplitter().SetRowInfo(0, frame->m_paletteHeight, 0);
    frame->InnerSplitter().RecalcLayout();
}

void CVrCtViewFrame::SetViewMode(int mode) {
    if (mode < 0 || mode > 3 || !m_splitterFrame || !m_splitterFrame->PalettePane())
        return;
    CVrCtListCtrl& list = m_splitterFrame->PalettePane()->GetListCtrl();
    if (!list.GetSafeHwnd())
        return;
    // The mask clears the old type bits first. Mode 0 depends on that, since LVS_ICON is zero and
    // sets no bit.
    list.ModifyStyle(LVS_TYPEMASK, kListStyles[mode]);
}

IVrCtPaneHost* CVrCtViewFrame::GetPaneHost() const {
    // A parent without a permanent window object yields null. The cast is dynamic because the host
    // interface is not derived from CWnd.
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    return parent ? dynamic_cast<IVrCtPaneHost*>(parent) : nullptr;
}

CVrCtViewFrame* CVrCtViewFrame::FromPane(const CWnd* pane) {
    // The search starts at the pane's parent, so passing a pane group does not return that group
    // itself.
    for (HWND hwnd = pane ? ::GetParent(pane->GetSafeHwnd()) : nullptr; hwnd;
         hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (wnd && wnd->IsKindOf(CONTORA_RUNTIME_CLASS(CVrCtViewFrame)))
            return static_cast<CVrCtViewFrame*>(wnd);
    }
    return nullptr;
}

void CVrCtViewFrame::PaneFocused(CWnd* pane) const {
    if (IVrCtPaneHost* host = GetPaneHost())
        host->PaneFocused(pane);
}

void CVrCtViewFrame::FocusTabStrip() const {
    if (IVrCtPaneHost* host = GetPaneHost()) {
        host->FocusTabStrip();
        return;
    }
    HWND parent = ::GetParent(m_hWnd);
    if (HWND strip = parent ? FindWindowExW(parent, nullptr, u"SysTabControl32", nullptr) : nullptr)
        ::SetFocus(strip);
}

bool CVrCtViewFrame::OnlineTabTakesFocus() const {
    IVrCtPaneHost* host = GetPaneHost();
    return host && host->OnlineTabTakesFocus();
}

void CVrCtViewFrame::RefreshFromPane() const {
    if (IVrCtPaneHost* host = GetPaneHost())
        host->RefreshFromPane();
}

bool CVrCtViewFrame::PaneKeyDown(const MSG& msg) const {
    IVrCtPaneHost* host = GetPaneHost();
    return host && host->PaneKeyDown(msg);
}

void CVrCtViewFrame::TogglePane(UINT command) const {
    if (IVrCtPaneHost* host = GetPaneHost()) {
        host->TogglePane(command);
        return;
    }
    // A zero LPARAM marks the command as coming from no control, like a menu command.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_COMMAND, command, 0);
}
