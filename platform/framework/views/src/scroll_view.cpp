/*
 * Lets a view show content larger than its window by scrolling, or stretches the content to fit.
 * In MM_TEXT mode UpdateBars matches the bars and the position to the client area, while scroll
 * requests are clamped by ScrollToPosition and carried out by ScrollToDevicePosition. Both end in
 * m_scroll, which OnPrepareDC turns into the drawing origin. In MM_SCALETOFIT mode scrolling is
 * off and OnPaint scales a bitmap of the whole content. WindowProc offers mouse messages to m_bars
 * before the view's handlers.
 */
#include "framework/scroll_view.h"

#include <algorithm>
#include <climits>

#include "base/error.h"
#include "controls/scroll_codes.h"
#include "win/sys_color.h"
#include "win/window_pos.h"

using controls::ScrollBar;

CONTORA_IMPLEMENT_DYNAMIC(CScrollView, CView)

CONTORA_BEGIN_MESSAGE_MAP(CScrollView, CView)
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_HSCROLL()
CONTORA_ON_WM_VSCROLL()
CONTORA_ON_WM_MOUSEWHEEL()
CONTORA_END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

BOOL CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine) {
    // Refused before any member changes, so a failed call keeps the previous sizes.
    if (nMapMode != MM_TEXT || sizeTotal.cx < 0 || sizeTotal.cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_nMapMode = MM_TEXT;
    m_totalLog = sizeTotal;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    // A zero page becomes a tenth of the total and a zero line a tenth of the page: a height of
    // 1000 gives 100 and 10.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalLog.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalLog.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Small contents divide down to zero, and a step of 0 would never scroll. A height of 50 gives
    // a page of 5 and a line of 0, raised to 1.
    m_pageDev.cx = std::max<LONG>(m_pageDev.cx, 1);
    m_pageDev.cy = std::max<LONG>(m_pageDev.cy, 1);
    m_lineDev.cx = std::max<LONG>(m_lineDev.cx, 1);
    m_lineDev.cy = std::max<LONG>(m_lineDev.cy, 1);
    // Without a window the sizes are just stored; OnSize sets up the bars later.
    if (m_hWnd) {
        UpdateBars();
        Invalidate();
    }
    return TRUE;
}

void CScrollView::SetScaleToFitSize(SIZE sizeTotal) {
    // Compared before the members are overwritten; setting the same size again causes no repaint.
    bool changed = m_nMapMode != MM_SCALETOFIT || CSize(sizeTotal) != m_totalLog;
    m_nMapMode = MM_SCALETOFIT;
    m_totalLog = sizeTotal;
    m_pageDev = m_lineDev = CSize();
    if (m_hWnd) {
        UpdateBars();
        if (changed) {
            Invalidate();
        }
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage,
                                       SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalLog;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (m_nMapMode == MM_TEXT && pDC) {
        // With m_scroll at (0, 120) the origin lies at (0, -120), so content row 120 appears at
        // the top of the window.
        pDC->SetViewportOrg(-m_scroll.x, -m_scroll.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush) {
    if (!pDC || !pBrush) {
        return;
    }
    CRect client;
    GetClientRect(client);
    client.OffsetRect(m_scroll);  // in the DC's logical coordinates after OnPrepareDC
    // The right strip takes the full height and the lower one stops at the content's right edge,
    // so they do not overlap. Content of 100 × 50 in a client area of 160 × 90 gives (100, 0, 160,
    // 90) and (0, 50, 100, 90).
    CRect right(std::max<LONG>(m_totalLog.cx, client.left), client.top, client.right,
                client.bottom);
    CRect below(client.left, std::max<LONG>(m_totalLog.cy, client.top),
                std::min<LONG>(m_totalLog.cx, client.right), client.bottom);
    if (!right.IsRectEmpty())
        pDC->FillRect(right, pBrush);
    if (!below.IsRectEmpty())
        pDC->FillRect(below, pBrush);
}

void CScrollView::UpdateBars() {
    // Showing or hiding a bar changes the client area, and the OnSize that follows comes back
    // here; the flag ends that recursion.
    if (m_bInsideUpdate || !m_hWnd) {
        return;
    }
    m_bInsideUpdate = TRUE;
    // Showing one bar narrows the client area, which may call for the other: two passes
    // settle it.
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(client);
        controls::ScrollRange vertical;
        controls::ScrollRange horizontal;
        if (m_nMapMode == MM_TEXT) {
            // The upper end is inclusive: content 500 high has the range 0..499, with the client
            // height as the page.
            vertical = {0, std::max<LONG>(m_totalLog.cy - 1, 0), client.Height(), m_scroll.y};
            horizontal = {0, std::max<LONG>(m_totalLog.cx - 1, 0), client.Width(), m_scroll.x};
        }
        if (!m_bars.Update(m_hWnd, vertical, horizontal)) {
            break;
        }
    }
    CRect client;
    GetClientRect(client);
    // A larger window may leave the old position too far down. Content of 500 in a client height
    // of 200 allows 300 at most, so a position of 350 moves back to 300.
    CPoint limit(std::max<LONG>(m_totalLog.cx - client.Width(), 0),
                 std::max<LONG>(m_totalLog.cy - client.Height(), 0));
    if (m_nMapMode != MM_TEXT) {
        limit = CPoint();
    }
    CPoint clamped(std::clamp<LONG>(m_scroll.x, 0, limit.x),
                   std::clamp<LONG>(m_scroll.y, 0, limit.y));
    ScrollToDevicePosition(clamped);
    m_bInsideUpdate = FALSE;
}

void CScrollView::ScrollToPosition(POINT pt) {
    if (m_nMapMode != MM_TEXT) {
        return;
    }
    CRect client;
    GetClientRect(client);
    LONG max_x = std::max<LONG>(m_totalLog.cx - client.Width(), 0);
    LONG max_y = std::max<LONG>(m_totalLog.cy - client.Height(), 0);
    // Callers may pass positions outside the content; RequestedPosition and OnMouseWheel rely on
    // this clamping.
    ScrollToDevicePosition(
        CPoint(std::clamp<LONG>(pt.x, 0, max_x), std::clamp<LONG>(pt.y, 0, max_y)));
}

void CScrollView::ScrollToDevicePosition(CPoint pt) {
    // Expects a position that is already clamped, as UpdateBars and ScrollToPosition pass it.
    if (pt == m_scroll) {
        return;
    }
    // Old minus new: scrolling down from 0 to 40 gives -40, which moves the children up.
    CSize delta = m_scroll - pt;
    m_scroll = pt;
    // The children move with the content, as ScrollWindow moves them.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::SetWindowPos(child, nullptr, rect.left + delta.cx, rect.top + delta.cy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_bars.SetPos(m_hWnd, ScrollBar::kVertical, pt.y);
    m_bars.SetPos(m_hWnd, ScrollBar::kHorizontal, pt.x);
    Invalidate();
}

std::optional<int> CScrollView::RequestedPosition(ScrollBar bar, UINT code) const {
    bool vertical = bar == ScrollBar::kVertical;
    int pos = vertical ? m_scroll.y : m_scroll.x;
    int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    switch (code) {
        case SB_LINEUP:
            return pos - line;
        case SB_LINEDOWN:
            return pos + line;
        case SB_PAGEUP:
            return pos - page;
        case SB_PAGEDOWN:
            return pos + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The bar's own tracking supplies the position, since a scroll message carries just 16
            // bits of it.
            return m_bars.TrackPos(bar);
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            // Stands for the far end; ScrollToPosition cuts it down to the last valid position.
            return INT_MAX / 2;
        default:
            // Other codes, such as SB_ENDSCROLL, ask for no movement.
            return std::nullopt;
    }
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A non-null pScrollBar means a scroll bar control, not the window's own bar, so the view must
    // not move.
    if (pScrollBar || m_nMapMode != MM_TEXT) {
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (auto pos = RequestedPosition(ScrollBar::kHorizontal, nSBCode)) {
        ScrollToPosition(CPoint(*pos, m_scroll.y));
    }
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar || m_nMapMode != MM_TEXT) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (auto pos = RequestedPosition(ScrollBar::kVertical, nSBCode)) {
        ScrollToPosition(CPoint(m_scroll.x, *pos));
    }
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    constexpr int kLinesPerNotch = 3;
    bool vertical = m_bars.Visible(ScrollBar::kVertical);
    bool horizontal = m_bars.Visible(ScrollBar::kHorizontal);
    if (m_nMapMode != MM_TEXT || (!vertical && !horizontal)) {
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    }
    // Turning the wheel forward one notch gives 120, so -120 * 3 / 120 = -3, three lines up.
    // Multiplying first keeps partial notches: 40 still gives -1.
    int amount = -zDelta * kLinesPerNotch / WHEEL_DELTA;
    // The wheel scrolls sideways only when the horizontal bar is the one bar visible.
    if (vertical) {
        ScrollToPosition(CPoint(m_scroll.x, m_scroll.y + amount * m_lineDev.cy));
    } else {
        ScrollToPosition(CPoint(m_scroll.x + amount * m_lineDev.cx, m_scroll.y));
    }
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnPaint() {
    CRect client;
    GetClientRect(client);
    // An empty content or client area cannot be stretched, and equal sizes need no stretching;
    // both take the normal paint path.
    bool scaled = m_nMapMode == MM_SCALETOFIT && m_totalLog.cx > 0 && m_totalLog.cy > 0 &&
                  !client.IsRectEmpty() && client.Size() != m_totalLog;
    if (!scaled) {
        CView::OnPaint();
        return;
    }
    // No mapping modes in the gdi part: draw the logical area into a bitmap of its size and
    // stretch it onto the window.
    CPaintDC dc(this);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, m_totalLog.cx, m_totalLog.cy)) {
        // The CPaintDC has already validated the update region, so giving up here does not bring
        // an endless run of WM_PAINT.
        return;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    // A new bitmap has no background of its own, and OnDraw need not cover the whole area.
    memory.FillSolidRect(0, 0, m_totalLog.cx, m_totalLog.cy, GetSysColor(COLOR_WINDOW));
    OnPrepareDC(&memory);
    OnDraw(&memory);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, m_totalLog.cx,
                  m_totalLog.cy, SRCCOPY);
    // The bitmap is destroyed before the memory DC, being declared after it, and cannot be deleted
    // while still selected.
    memory.SelectObject(old);
}

LRESULT CScrollView::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
    // The bars' own bookkeeping comes before the view's handlers.
    switch (message) {
        case WM_NCPAINT: {
            // The base paints the non-client area first; in the other order it could draw over the
            // bars.
            LRESULT result = CView::WindowProc(message, wp, lp);
            m_bars.Paint(m_hWnd);
            return result;
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // This message carries screen coordinates, unlike the client mouse messages below,
            // which carry client coordinates.
            if (m_bars.OnNcButtonDown(m_hWnd, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) {
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            // Without a drag in progress the move goes straight on to the view.
            if (m_bars.Tracking() && m_bars.OnMouseMove(m_hWnd, CPoint(lp))) {
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (m_bars.Tracking() && m_bars.OnButtonUp(m_hWnd, CPoint(lp))) {
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            if (m_bars.Tracking()) {
                // A drag must end when the capture is lost. The message still goes on to the base
                // class, which may have its own state to reset.
                m_bars.CancelTracking(m_hWnd);
            }
            break;
        default:
            break;
    }
    return CView::WindowProc(message, wp, lp);
}
