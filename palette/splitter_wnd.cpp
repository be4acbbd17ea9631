/*
 * Filters the mouse input of a splitter so that a bar can be grabbed only where the frame's pane
 * state allows it, and writes the outcome of a drag back to the frame. MayDragAt is the gate
 * shared by the button, move and cursor handlers; refused input goes to Default(), while accepted
 * input is tracked by the base class. On button up the new sizes become the frame's remembered
 * ones, for rows through FinishRowDrag. Without a splitter frame set, dragging is unrestricted and
 * nothing is remembered.
 */
#include "palette/splitter_wnd.h"

#include "content/content_view.h"
#include "framework/dc.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtSplitterWnd, CSplitterWnd)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtSplitterWnd, CSplitterWnd)
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_LBUTTONUP()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_ON_WM_SETCURSOR()
CONTORA_END_MESSAGE_MAP()

namespace {

constexpr int kFirstBarTop = 2;
constexpr int kFirstBarBottom = 6;
constexpr int kSecondBarOffset = 6;
constexpr int kSecondBarHeight = 9;

}  // namespace

// RowBarAt's fixed offsets match these sizes: border 2 + bar 4 = kSecondBarOffset. Change them
// together.
CVrCtSplitterWnd::CVrCtSplitterWnd() {
    m_cxSplitter = m_cySplitter = 4;
    m_cxSplitterGap = m_cySplitterGap = 4;
    m_cxBorder = m_cyBorder = 2;
}

CVrCtSplitterWnd::~CVrCtSplitterWnd() = default;

BOOL CVrCtSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                                  CCreateContext* pContext) {
    // The inner splitter sits inside the outer one, not directly in the frame, so it fails this
    // test and stays a row splitter.
    CWnd* parent = GetParent();
    if (parent && parent->IsKindOf(CONTORA_RUNTIME_CLASS(CVrCtSplitterFrame)))
        m_columnSplitter = 1;
    return CSplitterWnd::CreateView(row, col, pViewClass, sizeInit, pContext);
}

int CVrCtSplitterWnd::RowHeight(int row) const {
    int current = 0;
    int minimum = 0;
    GetRowInfo(row, current, minimum);
    return current;
}

int CVrCtSplitterWnd::ColumnWidth(int col) const {
    int current = 0;
    int minimum = 0;
    GetColumnInfo(col, current, minimum);
    return current;
}

// Both ends of a band are included. With rows of 262 and 100, the first bar is 264 to 268 and the
// second 368 to 377. If row 1 is 0 high the bands share y = r0 + 6, and the first bar wins because
// it is tested first.
CVrCtSplitterWnd::RowBar CVrCtSplitterWnd::RowBarAt(int y) const {
    if (m_nRows < 2)
        return RowBar::kNone;
    const int r0 = RowHeight(0);
    const int r1 = RowHeight(1);
    if (y >= r0 + kFirstBarTop && y <= r0 + kFirstBarBottom)
        return RowBar::kFirst;
    const int second = r0 + kSecondBarOffset + r1;
    if (y >= second && y <= second + kSecondBarHeight)
        return RowBar::kSecond;
    return RowBar::kNone;
}

bool CVrCtSplitterWnd::MayDragAt(CPoint pt) const {
    if (!m_splitterFrame)
        return true;
    // For the column bar the point plays no part; only the tab and the tree decide.
    if (IsColumnSplitter()) {
        CVrCtViewFrame* group = m_splitterFrame->GetViewFrame();
        VrCtContentView* view = group ? group->GetContentView() : nullptr;
        const bool history = view && view->GetTabIndex() == VrCtContentView::kHistoryTab;
        return m_splitterFrame->m_treeShown && !history;
    }
    const bool preview = m_splitterFrame->m_previewShown != 0;
    const bool description = m_splitterFrame->m_descriptionShown != 0;
    switch (RowBarAt(pt.y)) {
        case RowBar::kFirst:
            return preview || description;
        case RowBar::kSecond:
            return preview && description;
        case RowBar::kNone:
            break;
    }
    return false;
}

void CVrCtSplitterWnd::OnLButtonDown(UINT nFlags, CPoint pt) {
    if (MayDragAt(pt))
        CSplitterWnd::OnLButtonDown(nFlags, pt);
    else
        Default();
}

void CVrCtSplitterWnd::OnMouseMove(UINT nFlags, CPoint pt) {
    // A drag that started on an allowed bar follows the pointer wherever it goes.
    if (IsTracking() || MayDragAt(pt))
        CSplitterWnd::OnMouseMove(nFlags, pt);
    else
        Default();
    if (!IsColumnSplitter() && m_splitterFrame && m_splitterFrame->m_previewShown &&
        !m_splitterFrame->m_descriptionShown && m_nRows > 2)
        SetRowInfo(2, 0, 0);
}

void CVrCtSplitterWnd::OnLButtonUp(UINT nFlags, CPoint pt) {
    // Read before the base class handles the button, since that ends the tracking and resizes the
    // rows.
    const bool tracking = IsTracking();
    const int tracked = m_htTrack;
    const int old_row1 = m_nRows > 1 ? RowHeight(1) : 0;
    CSplitterWnd::OnLButtonUp(nFlags, pt);
    if (!tracking || !m_splitterFrame)
        return;
    if (IsColumnSplitter()) {
        m_splitterFrame->m_navigatorWidth = ColumnWidth(0);
        return;
    }
    FinishRowDrag(tracked, old_row1);
}

void CVrCtSplitterWnd::FinishRowDrag(int tracked, int old_row1) {
    CVrCtSplitterFrame& frame = *m_splitterFrame;
    const int r1 = RowHeight(1);
    const int r2 = RowHeight(2);
    // The second bar leaves the palette alone, so the heights the base class set are taken as they
    // are.
    if (tracked == rowBar1 + 1 && frame.m_previewShown && frame.m_descriptionShown) {
        if (CVrCtViewFrame* group = frame.GetViewFrame()) {
            if (VrCtContentView* view = group->GetContentView())
                view->DrawPreview();
        }
        frame.m_previewHeight = r1;
        frame.m_descriptionHeight = r2;
        return;
    }
    SetRowInfo(1, r1 + r2, 0);
    if (frame.m_descriptionShown) {
        // What the palette lost goes to the preview, so the description keeps its height. Palette
        // 262 dragged to 222 with a preview of 100 gives 262 - 222 + 100 = 140.
        int preview = frame.m_paletteHeight - RowHeight(0) + old_row1;
        // The palette grew by more than the preview had. The value is turned positive less one
        // gap, unless that falls below 0: with a gap of 4, -38 gives 34 and -2 gives 2.
        if (preview < 0) {
            preview = -preview - CVrCtSplitterFrame::kRowGap;
            if (preview < 0)
                preview += CVrCtSplitterFrame::kRowGap;
        }
        frame.m_previewHeight = preview;
        SetRowInfo(1, frame.m_previewShown ? preview : 0, 0);
        if (frame.m_descriptionHeight == 0)
            frame.m_descriptionHeight = r2;
        SetRowInfo(2, frame.m_descriptionHeight, 0);
    } else {
        SetRowInfo(2, 0, 0);
        frame.m_previewHeight = r1 + r2;
    }
    RecalcLayout();
    // Updated last, because the preview formula above needs the height from before the drag.
    frame.m_paletteHeight = RowHeight(0);
}

// TRUE marks the wheel as handled; default processing would pass it on to the parent.
BOOL CVrCtSplitterWnd::OnMouseWheel(UINT, short, CPoint) {
    return TRUE;
}

BOOL CVrCtSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd == this && !IsTracking()) {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (!MayDragAt(CPoint(pt)))
            return static_cast<BOOL>(Default());
    }
    return CSplitterWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CVrCtSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    // The base class may call this without a DC to invalidate rather than draw.
    if (!pDC || nType != splitBorder)
        return;
    bool framed = false;
    for (int row = 0; row < m_nRows && !framed; ++row) {
        for (int col = 0; col < m_nCols && !framed; ++col) {
            CWnd* pane = GetPane(row, col);
            if (!pane)
                continue;
            CRect cell;
            pane->GetWindowRect(&cell);
            ScreenToClient(&cell);
            // Only a border around a pane's centre gets the flat frame.
            framed = rect.PtInRect(cell.CenterPoint()) != FALSE;
        }
    }
    if (!framed)
        return;
    CRect outer = rect;
    pDC->Draw3dRect(&outer, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
    const int border = GetSystemMetrics(SM_CXBORDER);
    outer.DeflateRect(border, border);
    pDC->Draw3dRect(&outer, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
}
