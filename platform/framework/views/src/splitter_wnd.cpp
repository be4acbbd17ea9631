// CSplitterWnd: creation, panes, row and column information, layout and hit testing.
// Tracking is in splitter_tracking.cpp, painting in splitter_paint.cpp.

#include "framework/splitter_wnd.h"

#include <algorithm>

#include "base/error.h"
#include "pane_creation.h"
#include "win/cursor.h"
#include "win/load_image.h"
#include "win/sys_color.h"

// Keeps a grid of child windows in step with two size tables, one for rows and one for columns.
// CreateStatic sets the grid's dimensions and must come first; CreateView then fills cells and
// records ideal sizes, and RecalcLayout turns the ideals into current sizes and moves the panes.
// Positions are not stored: PlaceTrack derives them from the current sizes and the client area
// whenever a cell, a bar or a hit rectangle is wanted. A changed ideal or minimum therefore shows
// only after the next RecalcLayout, which OnSize also triggers.
CONTORA_IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

CONTORA_BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_LBUTTONUP()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_SETCURSOR()
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_ON_WM_KEYDOWN()
CONTORA_ON_WM_CAPTURECHANGED()
CONTORA_ON_WM_CANCELMODE()
CONTORA_END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

// Works once per window: an object that already has one is refused, as are counts outside 1 to the
// maximum, with the last error set and the tables untouched.
BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (m_hWnd || !pParentWnd || nRows < 1 || nRows > kMaxRows || nCols < 1 ||
        nCols > kMaxColumns) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_nRows = nRows;
    m_nCols = nCols;
    // Filled before the window exists, because a WM_SIZE during creation leads through OnSize to
    // RecalcLayout, which walks both tables.
    m_pRowInfo.assign(static_cast<std::size_t>(nRows), CRowColInfo{});
    m_pColInfo.assign(static_cast<std::size_t>(nCols), CRowColInfo{});
    LPCWSTR splitter_class =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                            reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1)));
    // Empty until the parent lays it out (a frame's RecalcLayout, a parent splitter's). No
    // WS_CLIPCHILDREN: the tracker is drawn over the panes through the splitter's own DC
    // (the window manager's GetDCEx leaves the children out of a WS_CLIPCHILDREN window's DC
    // whatever the flags); the splitter erases and paints only around its panes.
    return CWnd::CreateEx(0, splitter_class, nullptr, (dwStyle | WS_CHILD) & ~WS_CLIPCHILDREN,
                          CRect(), pParentWnd, nID);
}

// Puts a pane into an empty cell; an occupied one is refused. The pane is not placed here, so the
// caller runs RecalcLayout once the cells are filled.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols ||
        GetDlgItem(IdFromRowCol(row, col))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CCreateContext context;
    if (pContext) {
        // Works on a copy, so the class and frame filled in below do not show up in the caller's
        // context.
        context = *pContext;
    }
    context.m_pNewViewClass = pViewClass;
    if (!context.m_pCurrentFrame) {
        context.m_pCurrentFrame = GetParentFrame();
    }
    CWnd* pane = framework::detail::CreatePane(
        pViewClass, this, static_cast<UINT>(IdFromRowCol(row, col)), WS_CHILD | WS_VISIBLE,
        CRect(CPoint(0, 0), sizeInit), &context);
    if (!pane) {
        return FALSE;
    }
    // Panes in the same column share one entry, so the one created last decides its ideal width;
    // the same goes for the height of a row.
    m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = sizeInit.cx;
    m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = sizeInit.cy;
    return TRUE;
}

// Reports the size from the last layout, not the ideal one; an index out of range yields zeros.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    if (row < 0 || row >= m_nRows) {
        cyCur = cyMin = 0;
        return;
    }
    const CRowColInfo& info = m_pRowInfo[static_cast<std::size_t>(row)];
    cyCur = info.nCurSize;
    cyMin = info.nMinSize;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    if (col < 0 || col >= m_nCols) {
        cxCur = cxMin = 0;
        return;
    }
    const CRowColInfo& info = m_pColInfo[static_cast<std::size_t>(col)];
    cxCur = info.nCurSize;
    cxMin = info.nMinSize;
}

// Negative values are stored as 0. The current size stays as it is until the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    if (row < 0 || row >= m_nRows) {
        return;
    }
    CRowColInfo& info = m_pRowInfo[static_cast<std::size_t>(row)];
    info.nIdealSize = std::max(cyIdeal, 0);
    info.nMinSize = std::max(cyMin, 0);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    if (col < 0 || col >= m_nCols) {
        return;
    }
    CRowColInfo& info = m_pColInfo[static_cast<std::size_t>(col)];
    info.nIdealSize = std::max(cxIdeal, 0);
    info.nMinSize = std::max(cxMin, 0);
}

// Every row reserves kMaxColumns ids whatever the real column count, and CreateStatic caps the
// columns at that number, so no two cells share an id. IsChildPane undoes this with a division and
// a remainder.
int CSplitterWnd::IdFromRowCol(int row, int col) const {
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * kMaxColumns + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) {
        return nullptr;
    }
    return GetDlgItem(IdFromRowCol(row, col));
}

// Accepts direct children only, so a pane of a nested splitter does not count as one of the outer
// splitter's. The outputs may be null and are left alone on FALSE.
BOOL CSplitterWnd::IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const {
    if (!pWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) {
        return FALSE;
    }
    int offset = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    int row = offset / kMaxColumns;
    int col = offset % kMaxColumns;
    // The sign has to be checked as well: integer division rounds toward zero, so an id just below
    // the first pane's could come out as row 0.
    if (offset < 0 || row >= m_nRows || col >= m_nCols) {
        return FALSE;
    }
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

void CSplitterWnd::GetInsideRect(CRect& rect) const {
    GetClientRect(rect);
    rect.DeflateRect(m_cxBorder, m_cyBorder);
    // A client area narrower than its two borders would turn inside out: a width of 0 with borders
    // of 2 gives left 2 and right -2. Raising right to left makes it empty instead.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
}

// Hands out the space from the front, and the last entry takes what remains whatever its ideal and
// minimum say. With 396 available, a gap of 4 and a first ideal of 100, the sizes are 100 and 292.
// Only the ideal is compared with the minimum, so a lack of room can still leave an entry smaller
// than that.
void CSplitterWnd::LayoutTrack(std::vector<CRowColInfo>& infos, int available, int gap) {
    int left = std::max(available, 0);
    for (std::size_t i = 0; i < infos.size(); ++i) {
        CRowColInfo& info = infos[i];
        bool last = i + 1 == infos.size();
        int size = left;
        if (!last) {
            // Below its minimum a row or column is too small to show: it closes.
            size = info.nIdealSize < info.nMinSize ? 0 : std::min(info.nIdealSize, left);
        }
        info.nCurSize = size;
        left -= size;
        if (!last) {
            // The gap is taken off even after a closed entry, so its bar stays and can be dragged
            // open again.
            left = std::max(left - gap, 0);
        }
    }
}

CSplitterWnd::Track CSplitterWnd::PlaceTrack(const std::vector<CRowColInfo>& infos, int origin,
                                             int end, int gap) {
    Track track;
    int pos = origin;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        track.start.push_back(pos);
        pos += infos[i].nCurSize;
        // A gap shrinks to the room left before the end: a first entry that fills everything is
        // followed by a gap of 0.
        int after = i + 1 < infos.size() ? std::clamp(end - pos, 0, gap) : 0;
        track.gap.push_back(after);
        pos += after;
    }
    return track;
}

CSplitterWnd::Track CSplitterWnd::RowTrack() const {
    CRect inside;
    GetInsideRect(inside);
    return PlaceTrack(m_pRowInfo, inside.top, inside.bottom, m_cySplitterGap);
}

CSplitterWnd::Track CSplitterWnd::ColumnTrack() const {
    CRect inside;
    GetInsideRect(inside);
    return PlaceTrack(m_pColInfo, inside.left, inside.right, m_cxSplitterGap);
}

// Both tables must be computed before the loop, because GetCellRect reads the current sizes. Cells
// without a pane are skipped, and the moves are collected and applied together.
void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd) {
        return;
    }
    CRect inside;
    GetInsideRect(inside);
    LayoutTrack(m_pColInfo, inside.Width(), m_cxSplitterGap);
    LayoutTrack(m_pRowInfo, inside.Height(), m_cySplitterGap);
    std::vector<AFX_WINDOW_MOVE> moves;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col))) {
                moves.push_back(AFX_WINDOW_MOVE{pane, GetCellRect(row, col)});
            }
        }
    }
    framework::ApplyWindowMoves(moves);
    // The bars and borders move with the panes; the panes repaint themselves if they moved.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

CRect CSplitterWnd::GetCellRect(int row, int col) const {
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols) {
        return CRect();
    }
    Track rows = RowTrack();
    Track columns = ColumnTrack();
    auto r = static_cast<std::size_t>(row);
    auto c = static_cast<std::size_t>(col);
    return CRect(columns.start[c], rows.start[r], columns.start[c] + m_pColInfo[c].nCurSize,
                 rows.start[r] + m_pRowInfo[r].nCurSize);
}

// The bar spans the whole client width, borders included, and is centred in its gap: a gap of 6
// with a bar of 4 starts it 1 pixel in.
CRect CSplitterWnd::RowBarRect(const Track& rows, int row) const {
    CRect client;
    GetClientRect(client);
    auto r = static_cast<std::size_t>(row);
    int gap_top = rows.start[r] + m_pRowInfo[r].nCurSize;
    int top = gap_top + (m_cySplitterGap - m_cySplitter) / 2;
    return CRect(client.left, top, client.right, top + m_cySplitter);
}

CRect CSplitterWnd::ColumnBarRect(const Track& columns, int col) const {
    CRect client;
    GetClientRect(client);
    auto c = static_cast<std::size_t>(col);
    int gap_left = columns.start[c] + m_pColInfo[c].nCurSize;
    int left = gap_left + (m_cxSplitterGap - m_cxSplitter) / 2;
    return CRect(left, client.top, left + m_cxSplitter, client.bottom);
}

// Uses the whole gap rather than the bar's thickness, and the gap as PlaceTrack could fit it. One
// squeezed to 0 gives an empty rectangle that no point hits, as does an unknown code.
CRect CSplitterWnd::GetHitRect(int ht) const {
    CRect client;
    GetClientRect(client);
    Track rows = RowTrack();
    Track columns = ColumnTrack();
    auto row_gap = [&](int r) {
        auto i = static_cast<std::size_t>(r);
        int top = rows.start[i] + m_pRowInfo[i].nCurSize;
        return CRect(client.left, top, client.right, top + rows.gap[i]);
    };
    auto column_gap = [&](int c) {
        auto i = static_cast<std::size_t>(c);
        int left = columns.start[i] + m_pColInfo[i].nCurSize;
        return CRect(left, client.top, left + columns.gap[i], client.bottom);
    };
    if (ht >= rowBar1 && ht < rowBar1 + m_nRows - 1) {
        return row_gap(ht - rowBar1);
    }
    if (ht >= columnBar1 && ht < columnBar1 + m_nCols - 1) {
        return column_gap(ht - columnBar1);
    }
    int cross = ht - intersection1;
    if (ht >= intersection1 && cross / 15 < m_nRows - 1 && cross % 15 < m_nCols - 1) {
        // The overlap of the two gaps is the crossing.
        return row_gap(cross / 15) & column_gap(cross % 15);
    }
    return CRect();
}

// Looks for a row bar and a column bar independently, since a point at a crossing lies in both;
// that case must be answered before the single bars. In a grid of 2 × 2 the only crossing is
// intersection1 itself.
int CSplitterWnd::HitTest(CPoint pt) const {
    CRect client;
    GetClientRect(client);
    if (!client.PtInRect(pt)) {
        return noHit;
    }
    int row_bar = -1;
    for (int r = 0; r + 1 < m_nRows && row_bar < 0; ++r) {
        if (GetHitRect(rowBar1 + r).PtInRect(pt)) {
            row_bar = r;
        }
    }
    int column_bar = -1;
    for (int c = 0; c + 1 < m_nCols && column_bar < 0; ++c) {
        if (GetHitRect(columnBar1 + c).PtInRect(pt)) {
            column_bar = c;
        }
    }
    if (row_bar >= 0 && column_bar >= 0) {
        return intersection1 + row_bar * 15 + column_bar;
    }
    if (row_bar >= 0) {
        return rowBar1 + row_bar;
    }
    if (column_bar >= 0) {
        return columnBar1 + column_bar;
    }
    return noHit;
}

// A client area of size 0 brings all current sizes to 0, but the ideals survive, so the next
// larger size restores the layout.
void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}
