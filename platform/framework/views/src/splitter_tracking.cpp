// CSplitterWnd: dragging the bars.
//
// States:
//   idle      — the cursor shows the sizing shape over a bar (OnSetCursor);
//               button down on a bar → tracking (StartTracking: capture, focus, tracker drawn)
//   tracking  — mouse move → the tracker follows within its limits;
//               button up → idle, sizes changed (StopTracking(TRUE));
//               Escape, WM_CANCELMODE, capture taken away → idle, nothing changed
//               (StopTracking(FALSE)).

#include <algorithm>

#include "framework/splitter_wnd.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"
#include "win/focus.h"
#include "win/keys.h"
#include "win/load_image.h"
#include "win/message_queue.h"
#include "win/paint.h"

namespace {

// Turns mouse input on a splitter's bars into new ideal sizes for the two neighbours of a bar. A
// hit code from HitTest picks the bar, StartTracking derives the tracker rectangles and their
// limits from the current layout, OnMouseMove shifts the trackers inside those limits, and
// StopTracking writes the final position back before it asks for a new layout. The size tables
// stay untouched until a drag is accepted, so cancelling has only to erase the tracker and give
// back capture and focus.
bool IsRowBar(int ht, int rows) {
    return ht >= CSplitterWnd::rowBar1 && ht < CSplitterWnd::rowBar1 + rows - 1;
}

// There is one bar fewer than there are columns, so a single column matches no code.
bool IsColumnBar(int ht, int columns) {
    return ht >= CSplitterWnd::columnBar1 && ht < CSplitterWnd::columnBar1 + columns - 1;
}

// Crossings are numbered row by row with a stride of 15: intersection1 + 16 is row bar 1 with
// column bar 1 and needs at least three rows and three columns. The sign test is needed because -1
// / 15 is 0, which would pass for row bar 0.
bool IsIntersection(int ht, int rows, int columns) {
    int cross = ht - CSplitterWnd::intersection1;
    return cross >= 0 && cross / 15 < rows - 1 && cross % 15 < columns - 1;
}

}  // namespace

// Gives the range for the tracker's leading edge, in client coordinates. With column 0 starting at
// 2, a total of 392 and minimums of 80 and 250, the sizes allowed are 80 to 142 and the edge may
// run from 82 to 144.
void CSplitterWnd::TrackLimits(bool rows, int index, int* low, int* high) const {
    const std::vector<CRowColInfo>& infos = rows ? m_pRowInfo : m_pColInfo;
    Track track = rows ? RowTrack() : ColumnTrack();
    int gap = rows ? m_cySplitterGap : m_cxSplitterGap;
    int thickness = rows ? m_cySplitter : m_cxSplitter;
    auto i = static_cast<std::size_t>(index);
    const CRowColInfo& before = infos[i];
    const CRowColInfo& after = infos[i + 1];
    // The two neighbours share their sizes; neither goes below its minimum while they can
    // both keep it.
    int total = before.nCurSize + after.nCurSize;
    int smallest = std::min(before.nMinSize, total);
    // When both minimums do not fit, the first neighbour's wins: a total of 100 with minimums 80
    // and 50 gives 80 for both ends and pins the bar. It also keeps low <= high, which std::clamp
    // in OnMouseMove requires.
    int largest = std::max(total - after.nMinSize, smallest);
    // Must match the centring in RowBarRect and ColumnBarRect, and what TrackRowSize and
    // TrackColumnSize subtract again.
    int offset = (gap - thickness) / 2;
    *low = track.start[i] + smallest + offset;
    *high = track.start[i] + largest + offset;
}

// A code that is neither a bar nor a crossing leaves the splitter idle, so OnLButtonDown can pass
// on whatever HitTest returns. A non-empty m_rectTracker2 marks a crossing for the rest of the
// drag.
void CSplitterWnd::StartTracking(int ht) {
    if (m_bTracking || !m_hWnd) {
        return;
    }
    Track rows = RowTrack();
    Track columns = ColumnTrack();
    m_rectTracker.SetRectEmpty();
    m_rectTracker2.SetRectEmpty();
    int low = 0;
    int high = 0;
    if (IsRowBar(ht, m_nRows)) {
        m_rectTracker = RowBarRect(rows, ht - rowBar1);
        TrackLimits(true, ht - rowBar1, &low, &high);
        // Left and right are equal here, so the horizontal range is a single point and only the
        // vertical one is open.
        m_rectLimit.SetRect(m_rectTracker.left, low, m_rectTracker.left, high);
    } else if (IsColumnBar(ht, m_nCols)) {
        m_rectTracker = ColumnBarRect(columns, ht - columnBar1);
        TrackLimits(false, ht - columnBar1, &low, &high);
        m_rectLimit.SetRect(low, m_rectTracker.top, high, m_rectTracker.top);
    } else if (IsIntersection(ht, m_nRows, m_nCols)) {
        int cross = ht - intersection1;
        m_rectTracker = RowBarRect(rows, cross / 15);
        m_rectTracker2 = ColumnBarRect(columns, cross % 15);
        TrackLimits(true, cross / 15, &low, &high);
        m_rectLimit.top = low;
        m_rectLimit.bottom = high;
        TrackLimits(false, cross % 15, &low, &high);
        m_rectLimit.left = low;
        m_rectLimit.right = high;
    } else {
        return;
    }
    m_htTrack = ht;
    m_bTracking = TRUE;
    // Where the pointer was for the message being handled (the button press), not where it
    // is now: input may be queued beyond it.
    DWORD pos = ::GetMessagePos();
    CPoint cursor(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    ScreenToClient(&cursor);
    // The point that follows the pointer: the column tracker's left edge, the row tracker's top.
    CPoint corner(m_rectTracker2.IsRectEmpty() ? m_rectTracker.left : m_rectTracker2.left,
                  m_rectTracker.top);
    // Keeps the bar from jumping to the pointer: a press at x 104 on a bar whose left edge is 102
    // stores 2, and OnMouseMove subtracts it again.
    m_ptTrackOffset = CPoint(cursor.x - corner.x, cursor.y - corner.y);
    // The focus comes here so that Escape cancels; it goes back when tracking ends.
    m_hWndFocusBeforeTracking = ::GetFocus();
    SetCapture();
    SetFocus();
    OnInvertTracker(m_rectTracker);
    if (!m_rectTracker2.IsRectEmpty()) {
        OnInvertTracker(m_rectTracker2);
    }
}

// The first inversion erases the tracker at its old place, so it has to come before the move. An
// unchanged position returns early and spares a needless erase and redraw.
void CSplitterWnd::MoveTracker(CRect& tracker, CPoint to) {
    if (tracker.TopLeft() == to) {
        return;
    }
    OnInvertTracker(tracker);
    tracker.MoveToXY(to);
    OnInvertTracker(tracker);
}

// Ends a drag either way; calling it while idle does nothing, which lets OnCancelMode call it
// unconditionally.
void CSplitterWnd::StopTracking(BOOL bAccept) {
    if (!m_bTracking) {
        return;
    }
    // First, so that losing the capture below does not come back here.
    m_bTracking = FALSE;
    // Inverting the same rectangle a second time restores the pixels, so this must happen before
    // any layout moves the panes underneath.
    OnInvertTracker(m_rectTracker);
    if (!m_rectTracker2.IsRectEmpty()) {
        OnInvertTracker(m_rectTracker2);
    }
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    HWND focus = m_hWndFocusBeforeTracking;
    m_hWndFocusBeforeTracking = nullptr;
    if (focus && focus != m_hWnd && ::IsWindow(focus)) {
        ::SetFocus(focus);
    }
    int ht = m_htTrack;
    m_htTrack = noHit;
    if (!bAccept) {
        return;
    }
    if (IsRowBar(ht, m_nRows)) {
        // The tracker rectangle, not the release point, decides the size, so the limits applied
        // during the move hold here too.
        TrackRowSize(m_rectTracker.top, ht - rowBar1);
    } else if (IsColumnBar(ht, m_nCols)) {
        TrackColumnSize(m_rectTracker.left, ht - columnBar1);
    } else if (IsIntersection(ht, m_nRows, m_nCols)) {
        int cross = ht - intersection1;
        TrackRowSize(m_rectTracker.top, cross / 15);
        TrackColumnSize(m_rectTracker2.left, cross % 15);
    }
    // The calls above change ideal sizes only; this turns them into current sizes and moves the
    // panes.
    RecalcLayout();
}

// Splits the combined current size of the two neighbours anew, so the rows beyond them keep
// theirs. It relies on nCurSize and the track still describing the layout that the tracker was
// drawn on.
void CSplitterWnd::TrackRowSize(int y, int row) {
    if (row < 0 || row + 1 >= m_nRows) {
        return;
    }
    Track rows = RowTrack();
    auto r = static_cast<std::size_t>(row);
    int total = m_pRowInfo[r].nCurSize + m_pRowInfo[r + 1].nCurSize;
    // The inverse of RowBarRect: a tracker top of 68 with the row starting at 2 and no centring
    // offset gives 66, and a total of 80 leaves 14 for the next row.
    int size = std::clamp(y - rows.start[r] - (m_cySplitterGap - m_cySplitter) / 2, 0, total);
    m_pRowInfo[r].nIdealSize = size;
    m_pRowInfo[r + 1].nIdealSize = total - size;
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
    if (col < 0 || col + 1 >= m_nCols) {
        return;
    }
    Track columns = ColumnTrack();
    auto c = static_cast<std::size_t>(col);
    int total = m_pColInfo[c].nCurSize + m_pColInfo[c + 1].nCurSize;
    int size = std::clamp(x - columns.start[c] - (m_cxSplitterGap - m_cxSplitter) / 2, 0, total);
    m_pColInfo[c].nIdealSize = size;
    m_pColInfo[c + 1].nIdealSize = total - size;
}

void CSplitterWnd::SetSplitCursor(int ht) {
    LPCWSTR shape = IDC_ARROW;
    if (IsRowBar(ht, m_nRows)) {
        shape = IDC_SIZENS;
    } else if (IsColumnBar(ht, m_nCols)) {
        shape = IDC_SIZEWE;
    } else if (IsIntersection(ht, m_nRows, m_nCols)) {
        shape = IDC_SIZEALL;
    }
    ::SetCursor(LoadCursorW(nullptr, shape));
}

// Draws or erases the tracker, since inversion is its own reverse; calls therefore have to come in
// pairs for the same rectangle.
void CSplitterWnd::OnInvertTracker(const CRect& rect) {
    if (rect.IsRectEmpty() || !m_hWnd) {
        return;
    }
    // Over the panes too: a DC that does not leave the children out.
    HDC dc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
    HGDIOBJ old = SelectObject(dc, brush);
    // PATINVERT combines the brush with the screen by XOR, so white 0xFFFFFF becomes 0x7F7F7F and
    // a second pass brings it back.
    PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    // The brush must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
    ::ReleaseDC(m_hWnd, dc);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
    if (m_bTracking) {
        return;
    }
    StartTracking(HitTest(pt));
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint pt) {
    if (!m_bTracking) {
        CWnd::OnMouseMove(nFlags, pt);
        return;
    }
    CPoint corner(pt.x - m_ptTrackOffset.x, pt.y - m_ptTrackOffset.y);
    // For a single bar the limit across its direction has equal ends, so this pins that
    // coordinate; at a crossing both ranges are open.
    corner.x = std::clamp<LONG>(corner.x, m_rectLimit.left, m_rectLimit.right);
    corner.y = std::clamp<LONG>(corner.y, m_rectLimit.top, m_rectLimit.bottom);
    if (IsColumnBar(m_htTrack, m_nCols)) {
        MoveTracker(m_rectTracker, CPoint(corner.x, m_rectTracker.top));
    } else {
        MoveTracker(m_rectTracker, CPoint(m_rectTracker.left, corner.y));
        if (!m_rectTracker2.IsRectEmpty()) {
            MoveTracker(m_rectTracker2, CPoint(corner.x, m_rectTracker2.top));
        }
    }
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint pt) {
    if (!m_bTracking) {
        CWnd::OnLButtonUp(nFlags, pt);
        return;
    }
    StopTracking(TRUE);
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_bTracking) {
        return TRUE;
    }
    // A pane's WM_SETCURSOR can be passed up to its parent with the pane as pWnd; the window
    // comparison leaves those to the default processing.
    if (pWnd && pWnd->m_hWnd == m_hWnd && nHitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        int ht = HitTest(pt);
        if (ht != noHit) {
            SetSplitCursor(ht);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The splitter has no use for the wheel itself; the default processing hands it on to the parent.
BOOL CSplitterWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_bTracking && nChar == VK_ESCAPE) {
        StopTracking(FALSE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Capture that stays with this window is no loss. The release done by StopTracking also arrives
// here, but finds m_bTracking already cleared.
void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
    if (m_bTracking && (!pWnd || pWnd->m_hWnd != m_hWnd)) {
        StopTracking(FALSE);
    }
    CWnd::OnCaptureChanged(pWnd);
}

void CSplitterWnd::OnCancelMode() {
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}
