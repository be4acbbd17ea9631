/*
 * Gives bars their common behaviour: docking at a side of the frame, delayed showing, idle updates
 * and borders. On WM_SIZEPARENT a bar asks CalcDynamicLayout for its size, cuts its strip off the
 * free rectangle it was passed and leaves the rest for the next bar. CalcDynamicLayout falls back
 * on CalcFixedLayout, so a derived bar may override either. The CBRS_* bits in m_dwStyle decide
 * side and borders, while visibility stays in the window's own style.
 */
#include "framework/control_bar.h"

#include <algorithm>

#include "framework/app.h"
#include "framework/frame_wnd.h"
#include "win/cursor.h"
#include "win/load_image.h"
#include "win/sys_color.h"

namespace {

// The side a bar docks on: its first alignment bit among top, bottom, left and right.
DWORD DockedSide(DWORD style) {
    // The order decides when several bits are set: a bar with all four docks at the top.
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
        if (style & side) {
            return side;
        }
    }
    return 0;
}

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CONTORA_BEGIN_MESSAGE_MAP(CControlBar, CWnd)
CONTORA_ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
CONTORA_ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_WM_PAINT()
CONTORA_END_MESSAGE_MAP()

CControlBar::~CControlBar() = default;

BOOL CControlBar::Create(CWnd* parent, DWORD style, UINT id) {
    LPCWSTR bar_class =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                            reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1)));
    return CWnd::CreateEx(0, bar_class, nullptr, style | WS_CHILD, CRect(), parent, id);
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    // The CBRS_* bits overlap class-specific window styles: they are the bar's, not the
    // window's.
    m_dwStyle |= static_cast<DWORD>(cs.style) & CBRS_ALL;
    // The bits are saved in m_dwStyle above before they are cleared here; the other way round they
    // would be lost.
    cs.style = static_cast<LONG>((static_cast<DWORD>(cs.style) & ~CBRS_ALL) | WS_CLIPSIBLINGS);
    return TRUE;
}

void CControlBar::PostNcDestroy() {
    // The flag may be set only for a bar made with new. A bar that is a member or a local must
    // leave it clear, as its owner ends its life.
    if (m_bAutoDelete) {
        delete this;
    }
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // The base bar has no thickness, so a derived bar must answer a size of its own to take up
    // room.
    return CSize(bStretch && bHorz ? kControlBarStretchLength : 0,
                 bStretch && !bHorz ? kControlBarStretchLength : 0);
}

CSize CControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    BOOL stretch = (nMode & LM_STRETCH) != 0;
    // Length -1 together with a dock flag, and neither LM_MRUWIDTH nor LM_COMMIT, asks for the
    // docked size. LM_HORZDOCK then sets the direction, so LM_HORZ with LM_VERTDOCK still gives a
    // vertical bar. Other queries go by LM_HORZ, and nLength itself does not change the size.
    bool docked_query = nLength == -1 && !(nMode & (LM_MRUWIDTH | LM_COMMIT)) &&
                        (nMode & (LM_HORZDOCK | LM_VERTDOCK));
    if (docked_query) {
        return CalcFixedLayout(stretch, (nMode & LM_HORZDOCK) != 0);
    }
    return CalcFixedLayout(stretch, (nMode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    DWORD style = dwStyle & CBRS_ALL;
    if (style == m_dwStyle) {
        return;
    }
    // The new style replaces the old one whole. This repaints but does not lay out, so after a
    // change of side the frame needs a RecalcLayout.
    m_dwStyle = style;
    if (m_hWnd) {
        Invalidate();
    }
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
}

BOOL CControlBar::IsVisible() const {
    // A pending show or hide counts as done already, ahead of the window's real state.
    switch (m_delayed) {
        case DelayedShow::kShow:
            return TRUE;
        case DelayedShow::kHide:
            return FALSE;
        case DelayedShow::kNone:
            break;
    }
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

BOOL CControlBar::ApplyDelayedShow() {
    DelayedShow pending = m_delayed;
    // Cleared before ShowWindow, so that IsVisible answers from the window style again during that
    // call.
    m_delayed = DelayedShow::kNone;
    if (pending == DelayedShow::kNone || !m_hWnd) {
        return FALSE;
    }
    bool visible = (GetStyle() & WS_VISIBLE) != 0;
    bool show = pending == DelayedShow::kShow;
    // TRUE goes back only when the window really changed, which tells the caller whether the
    // layout is affected.
    if (visible == show) {
        return FALSE;
    }
    ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    return GetParentFrame();
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL) const {
    // One pixel per bordered side, the same pixels that OnPaint fills with lines.
    if (m_dwStyle & CBRS_BORDER_LEFT)
        ++rect.left;
    if (m_dwStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lp) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lp);
    DWORD side = DockedSide(m_dwStyle);
    // Floating bars live in frames of their own; hidden bars and bars without a side take
    // no room.
    if (!layout || !side || (m_dwStyle & CBRS_FLOATING) || !(GetStyle() & WS_VISIBLE)) {
        return 0;
    }
    bool horizontal = (side & CBRS_ORIENT_HORZ) != 0;
    DWORD mode =
        (layout->bStretch ? LM_STRETCH : 0) | (horizontal ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    CSize size = CalcDynamicLayout(-1, mode);
    CRect free(layout->rect);
    // The bar never gets more than the free room: one 20 high with 12 left becomes 12, and a
    // negative room counts as 0. This also cuts the stretch length down to the side's length.
    size.cx = std::clamp(static_cast<int>(size.cx), 0, std::max(free.Width(), 0));
    size.cy = std::clamp(static_cast<int>(size.cy), 0, std::max(free.Height(), 0));

    CRect place(free.TopLeft(), size);
    // With 300 × 200 free, a top bar 20 high gets 0 to 20 and moves the free top to 20. A bottom
    // bar 24 high asked next gets 176 to 200. The order in which bars are asked therefore settles
    // who owns the corners.
    if (side == CBRS_ALIGN_TOP) {
        layout->rect.top += size.cy;
    } else if (side == CBRS_ALIGN_BOTTOM) {
        place.MoveToY(free.bottom - size.cy);
        layout->rect.bottom -= size.cy;
    } else if (side == CBRS_ALIGN_LEFT) {
        layout->rect.left += size.cx;
    } else {
        place.MoveToX(free.right - size.cx);
        layout->rect.right -= size.cx;
    }
    // Thicknesses add up across the side, while along it the longest bar counts.
    if (horizontal) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
    }
    // Without a move list the room is only measured, and the bar stays where it is.
    if (layout->moves) {
        layout->moves->push_back(AFX_WINDOW_MOVE{m_hWnd, place});
    }
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wp, LPARAM) {
    if (GetStyle() & WS_VISIBLE) {
        OnUpdateCmdUI(GetDockingFrame(), static_cast<BOOL>(wp));
    }
    return 0;
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(client);
    // The whole client area is filled here, so OnPaint needs to add only the border lines.
    dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_LEFT)
        dc.FillSolidRect(client.left, client.top, 1, client.Height(), line);
    if (m_dwStyle & CBRS_BORDER_TOP)
        dc.FillSolidRect(client.left, client.top, client.Width(), 1, line);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        dc.FillSolidRect(client.right - 1, client.top, 1, client.Height(), line);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, line);
}
