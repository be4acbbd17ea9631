// CSplitterWnd: painting the bars, their crossings and the panes' borders.

#include "framework/splitter_wnd.h"
#include "win/draw.h"
#include "win/paint.h"
#include "win/sys_color.h"

// Paints what a splitter shows around its panes. Erasing fills the area outside the cells that
// hold a window with the button face. Painting then works out the bars, crossings and borders from
// the current layout and passes each rectangle to OnDrawSplitter, which a subclass can override to
// change the look. Later parts overlap earlier ones, so the order matters.
BOOL CSplitterWnd::OnEraseBkgnd(CDC* pDC) {
    // Only around the panes: they are not clipped out of the splitter's DC.
    CRect client;
    GetClientRect(client);
    int saved = pDC->SaveDC();
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            if (::GetDlgItem(m_hWnd, IdFromRowCol(r, c))) {
                pDC->ExcludeClipRect(GetCellRect(r, c));
            }
        }
    }
    pDC->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    // Ends the cell exclusions, so the caller's DC gets its own clip region back.
    pDC->RestoreDC(saved);
    return TRUE;
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    Track rows = RowTrack();
    Track columns = ColumnTrack();
    std::vector<CRect> row_bars;
    std::vector<CRect> column_bars;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        // A zero gap, as after a row that takes all the height, gets no bar.
        if (rows.gap[static_cast<std::size_t>(r)] > 0) {
            row_bars.push_back(RowBarRect(rows, r));
            OnDrawSplitter(&dc, splitBar, row_bars.back());
        }
    }
    for (int c = 0; c + 1 < m_nCols; ++c) {
        if (columns.gap[static_cast<std::size_t>(c)] > 0) {
            column_bars.push_back(ColumnBarRect(columns, c));
            OnDrawSplitter(&dc, splitBar, column_bars.back());
        }
    }
    for (const CRect& row_bar : row_bars) {
        for (const CRect& column_bar : column_bars) {
            CRect cross = row_bar & column_bar;
            if (!cross.IsRectEmpty()) {
                OnDrawSplitter(&dc, splitIntersection, cross);
            }
        }
    }
    if (m_cxBorder <= 0 && m_cyBorder <= 0) {
        return;
    }
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            CRect cell = GetCellRect(r, c);
            // Inflating a closed row's empty cell would give it a border of its own.
            if (cell.IsRectEmpty()) {
                continue;
            }
            // With 2-pixel borders, cell (2, 2, 152, 102) becomes (0, 0, 154, 104), which covers
            // the first two pixels of a bar starting at 152.
            cell.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(&dc, splitBorder, cell);
        }
    }
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
    // Without a DC nothing is drawn now: the rectangle is invalidated and the next paint draws it.
    if (!pDC) {
        RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    CRect area(rect);
    switch (nType) {
        case splitBorder:
            // A sunken edge as wide as the border: two lines (EDGE_SUNKEN) or one.
            if (m_cxBorder >= 2 && m_cyBorder >= 2) {
                pDC->DrawEdge(area, EDGE_SUNKEN, BF_RECT);
            } else {
                pDC->DrawEdge(area, BDR_SUNKENOUTER, BF_RECT);
            }
            return;
        case splitBox:
            pDC->FillSolidRect(area, GetSysColor(COLOR_BTNFACE));
            pDC->DrawEdge(area, EDGE_RAISED, BF_RECT);
            return;
        case splitBar:
        case splitIntersection:
            pDC->FillSolidRect(area, GetSysColor(COLOR_BTNFACE));
            // The edge takes a pixel on each side, so a thinner bar would have no face left.
            if (area.Width() > 2 && area.Height() > 2) {
                pDC->DrawEdge(area, BDR_RAISEDINNER, BF_RECT);
            }
            return;
    }
}
