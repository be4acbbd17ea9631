/*
 * Lays out a tree control under an optional header bar and passes the tree's notifications to the
 * content view the pane group reports at that moment. OnCreate finds the group and builds the
 * header with its close button, DoDataExchange attaches the tree, and LayOut places them from
 * OnInitialUpdate, OnSize and ShowHeader. The view is looked up anew for each notification, so
 * without a group or view the handlers only answer the tree. Freeing the record behind a deleted
 * item is done here, without the view.
 */
#include "palette/navigator_view.h"

#include <cstdlib>

#include "content/content_view.h"
#include "framework/data_exchange.h"
#include "palette/view_frame.h"
#include "palette/view_frame_host.h"
#include "palette/view_frame_undo.h"
#include "win/cursor_pos.h"
#include "win/gdi_objects.h"

CONTORA_IMPLEMENT_DYNCREATE(CVrCtNavigatorView, CFormView)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtNavigatorView, CFormView)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_CONTEXTMENU()
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_NOTIFY(TVN_ITEMEXPANDINGW, CVrCtNavigatorView::kTreeId, OnItemExpanding)
CONTORA_ON_NOTIFY(TVN_SELCHANGEDW, CVrCtNavigatorView::kTreeId, OnSelChanged)
CONTORA_ON_NOTIFY(TVN_SELCHANGINGW, CVrCtNavigatorView::kTreeId, OnSelChanging)
CONTORA_ON_NOTIFY(NM_DBLCLK, CVrCtNavigatorView::kTreeId, OnDoubleClick)
CONTORA_ON_NOTIFY(TVN_DELETEITEMW, CVrCtNavigatorView::kTreeId, OnDeleteItem)
CONTORA_END_MESSAGE_MAP()

namespace {

// Item data 1 marks an item that owns nothing.
constexpr LPARAM kNoRecordMarker = 1;

// The sign of lfHeight only tells character height from cell height, so it is dropped. A font that
// can't be read gives 0, which makes HeaderHeightFor keep the height it was given.
int DefaultGuiFontHeight() {
    LOGFONTW font{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font))
        return 0;
    return std::abs(font.lfHeight);
}

VrCtContentView* ViewOf(CVrCtViewFrame* group) {
    return group ? group->GetContentView() : nullptr;
}

}  // namespace

CVrCtNavigatorView::CVrCtNavigatorView()
    : CFormView(kTemplate), m_closeButton(IVrCtPaneHost::kTreeToggle) {}

CVrCtNavigatorView::~CVrCtNavigatorView() = default;

// With a header of 19, font 18 leaves 19, while font 19 gives 1.4 x 19 = 26.6, cut to 26.
int CVrCtNavigatorView::HeaderHeightFor(int header_height, int font_height) {
    return font_height >= header_height ? static_cast<int>(1.4 * font_height) : header_height;
}

int CVrCtNavigatorView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFormView::OnCreate(lpcs) == -1)
        return -1;
    m_paneGroup = CVrCtViewFrame::FromPane(this);
    // Must come before the header is created, because the rectangle passed to Create uses the
    // result.
    m_headerHeight = HeaderHeightFor(m_headerHeight, DefaultGuiFontHeight());
    CRect client;
    GetClientRect(&client);
    if (!m_header.Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                         CRect(0, 0, client.Width(), m_headerHeight), this, kHeaderId))
        return -1;
    // Inside the header bar, which would otherwise paint over it.
    if (!m_closeButton.CreateIn(&m_header))
        return -1;
    // A control made with Create starts in the system font, so it gets the font whose height was
    // measured above. FALSE leaves out the redraw.
    m_header.SetFont(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))),
                     FALSE);
    return 0;
}

void CVrCtNavigatorView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, kTreeId, m_tree);
}

// Sizes that arrived before the tree was attached were dropped by LayOut, so the layout is done
// here from the current client area.
void CVrCtNavigatorView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CVrCtNavigatorView::OnSize(UINT nType, int cx, int cy) {
    CFormView::OnSize(nType, cx, cy);
    // The form scales to fit its pane: no scroll bars.
    SetScaleToFitSize(CSize(cx > 0 ? cx : 1, cy > 0 ? cy : 1));
    LayOut(cx, cy);
}

void CVrCtNavigatorView::LayOut(int width, int height) {
    // WM_SIZE can arrive before DoDataExchange has attached the tree.
    if (!m_tree.GetSafeHwnd())
        return;
    if (m_headerShown && m_header.GetSafeHwnd()) {
        m_header.MoveWindow(0, 0, width, m_headerHeight);
        m_closeButton.PlaceAt(width);
        // In a pane 300 high with a header of 19, the tree starts at 19 and is 281 high.
        m_tree.MoveWindow(0, m_headerHeight, width, height - m_headerHeight);
    } else {
        m_tree.MoveWindow(0, 0, width, height);
    }
}

// The flag is stored even when the header has no window yet, so a later LayOut still follows it.
// The close button is a child of the header and disappears with it.
void CVrCtNavigatorView::ShowHeader(BOOL show) {
    m_headerShown = show != FALSE;
    if (m_header.GetSafeHwnd())
        m_header.ShowWindow(show ? SW_SHOW : SW_HIDE);
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());
}

void CVrCtNavigatorView::SetTitleForTab(int tab) {
    UINT title = 0;
    if (tab == VrCtContentView::kFoldersTab)
        title = kFoldersTitle;
    if (tab == VrCtContentView::kOpenDrawingsTab)
        title = kOpenDrawingsTitle;
    // Zero stands for a tab without a title of its own; returning here is what leaves the earlier
    // text in place.
    if (!title || !m_header.GetSafeHwnd())
        return;
    CString text;
    text.LoadString(title);
    m_header.SetWindowText(text);
}

void CVrCtNavigatorView::OnContextMenu(CWnd*, CPoint) {
    VrCtContentView* view = ViewOf(m_paneGroup);
    if (!view || !m_tree.GetSafeHwnd())
        return;
    // The message's own position is ignored: the item is the one under the mouse now, in tree
    // coordinates. Outside all items HitTest gives null, and the view is still called.
    POINT pointer{};
    GetCursorPos(&pointer);
    m_tree.ScreenToClient(&pointer);
    view->ShowNavigatorMenu(m_tree.HitTest(CPoint(pointer)));
}

// Whatever the view stores in the result is overwritten with 0, which lets the expansion go ahead.
void CVrCtNavigatorView::OnItemExpanding(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnNavigatorExpanding(header, result);
    *result = 0;
}

void CVrCtNavigatorView::OnSelChanged(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup)) {
        // The guard lives until the end of this block and so covers the view's whole handler.
        contora::UndoRecordingOff undo_off;
        view->OnNavigatorSelChanged(header, result);
    }
    *result = 0;
}

void CVrCtNavigatorView::OnSelChanging(NMHDR* header, LRESULT* result) {
    // The tab's answer stands: non-zero refuses the change (the folders tab's selection lock).
    *result = 0;
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnNavigatorSelChanging(header, result);
}

void CVrCtNavigatorView::OnDoubleClick(NMHDR* header, LRESULT* result) {
    if (VrCtContentView* view = ViewOf(m_paneGroup))
        view->OnNavigatorDoubleClick(header, result);
    *result = 0;
}

void CVrCtNavigatorView::OnDeleteItem(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTREEVIEWW*>(header);
    const LPARAM data = info->itemOld.lParam;
    // Any value other than 0 and the marker is deleted as an _ItemInfo, so code that sets item
    // data must store a record made with new and leave its ownership to the item.
    if (data != 0 && data != kNoRecordMarker) {
        delete reinterpret_cast<_ItemInfo*>(data);
        // Clears the freed pointer from the item, so that nothing reading its data later finds a
        // dead record.
        if (m_tree.GetSafeHwnd())
            m_tree.SetItemData(info->itemOld.hItem, 0);
    }
    *result = 0;
}
