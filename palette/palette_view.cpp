/*
 * Forwards what happens in a list control to the content view the pane group reports at that
 * moment, and answers the list's notifications with 0. OnCreate looks up the group that the
 * forwarding handlers depend on, DoDataExchange attaches the list, and OnInitialUpdate and OnSize
 * stretch it over the pane. A selection and a context menu also reach the preview pane, through
 * the group's splitter frame, once the view has had its turn.
 */
#include "palette/palette_view.h"

#include "content/content_view.h"
#include "framework/data_exchange.h"
#include "palette/preview.h"
#include "palette/registered_messages.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "win/cursor_pos.h"
#include "win/keys.h"

CONTORA_IMPLEMENT_DYNCREATE(CVrCtPaletteView, CFormView)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtPaletteView, CFormView)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_CONTEXTMENU()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_NOTIFY(LVN_BEGINDRAG, CVrCtPaletteView::kListId, OnBeginDrag)
CONTORA_ON_NOTIFY(LVN_BEGINRDRAG, CVrCtPaletteView::kListId, OnBeginRightDrag)
CONTORA_ON_NOTIFY(NM_DBLCLK, CVrCtPaletteView::kListId, OnDoubleClick)
CONTORA_ON_NOTIFY(NM_CLICK, CVrCtPaletteView::kListId, OnClick)
CONTORA_ON_NOTIFY(LVN_COLUMNCLICK, CVrCtPaletteView::kListId, OnColumnClick)
CONTORA_ON_NOTIFY(LVN_ITEMCHANGED, CVrCtPaletteView::kListId, OnItemChanged)
CONTORA_END_MESSAGE_MAP()

namespace {

VrCtContentView* ViewOf(CVrCtViewFrame* group) {
    return group ? group->GetContentView() : nullptr;
}

}  // namespace

CVrCtPaletteView::CVrCtPaletteView() : CFormView(kTemplate) {}

CVrCtPaletteView::~CVrCtPaletteView() = default;

int CVrCtPaletteView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFormView::OnCreate(lpcs) == -1)
        return -1;
    m_paneGroup = CVrCtViewFrame::FromPane(this);
    return 0;
}

void CVrCtPaletteView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

void CVrCtPaletteView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(&client);
}

void CVrCtPaletteView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    // The form is scaled to its pane, as in the navigator. A collapsed pane reports 0, which is
    // raised to 1 so that the scaling size is never empty.
    SetScaleToFitSize(CSize(cx > 0 ? cx : 1, cy > 0 ? cy : 1));
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(0, 0, cx, cy);
}

// Enter is caught here, before the message is dispatched, and only when it is addressed to the
// list itself. It is not consumed: the base class still gets it.
BOOL CVrCtPaletteView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_list.GetSafeHwnd() &&
        pMsg->hwnd == m_list.m_hWnd) {
        // Starting at -1 searches from the top, so with items 1 and 4 selected the result is 1.
        // With no selection it is -1 and nothing is activated.
        const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
        VrCtContentView* view = ViewOf(m_paneGroup);
        if (selected >= 0 && view)
            view->OnPaletteItemActivated(selected);
    }
    return CFormView::PreTranslateMessage(pMsg);
}

// Each link from group to frame to preview pane may be absent, in which case nothing happens.
void CVrCtPaletteView::RedrawPreview() const {
    CVrCtSplitterFrame* frame = m_paneGroup ? m_paneGroup->GetSplitterFrame() : nullptr;
    if (frame && frame->PreviewPane())
        frame->PreviewPane()->RequestRedraw();
}

// Two positions are in play: the hit test uses the mouse's present place in list coordinates,
// while the view also gets the position that came with the message. A click beside the items is
// passed on too, with item -1.
void CVrCtPaletteView::OnContextMenu(CWnd*, CPoint pos) {
    VrCtContentView* view = ViewOf(m_paneGroup);
    if (!view || !m_list.GetSafeHwnd())
        return;
    POINT pointer{};
    GetCursorPos(&pointer);
    m_list.ScreenToClient(&pointer);
    LVHITTESTINFO hit{};
    hit.pt = pointer;
    m_list.HitTest(&hit);
    view->OnPaletteContextMenu(&hit, pos);
    // Comes after the view's menu handling, so the new picture can reflect what a command changed.
    RedrawPreview();
    if (m_statusRefresh && m_paneGroup) {
        // Posted, not sent, so the host handles it only after this handler has returned.
        if (CWnd* host = m_paneGroup->GetParent())
            host->PostMessage(contora::Messages().set_status_bar_text);
    }
}

void CVrCtPaletteView::OnMouseMove(UINT nFlags, CPoint pt) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnPaletteMouseMove(nFlags, pt);
    // Runs with or without a view, so the window's normal handling of the move is kept.
    Default();
}

void CVrCtPaletteView::OnBeginDrag(NMHDR* header, LRESULT* result) {
    // The view may write to the result, but the line below replaces it with 0; the other list
    // handlers here do the same.
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnPaletteBeginDrag(header, result);
    *result = 0;
}

void CVrCtPaletteView::OnBeginRightDrag(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnPaletteBeginRightDrag(header, result);
    *result = 0;
}

void CVrCtPaletteView::OnDoubleClick(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnPaletteDoubleClick(header, result);
    *result = 0;
}

void CVrCtPaletteView::OnClick(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnPaletteClick(header, result);
    *result = 0;
}

void CVrCtPaletteView::OnColumnClick(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnPaletteColumnClick(header, result);
    *result = 0;
}

void CVrCtPaletteView::OnItemChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // An item losing its selection has no LVIS_SELECTED in its new state. Moving from item 1 to
    // item 2 therefore reports only 2, and a change of focus alone on an unselected item reports
    // nothing.
    if (change->uNewState & LVIS_SELECTED) {
        if (VrCtContentView* view = ViewOf(m_paneGroup))
            view->OnPaletteItemChanged(header, result);
        // Requested even when there is no view to tell.
        RedrawPreview();
    }
    *result = 0;
}
