/*
 * Implements the floating window that holds one dock control bar and resizes itself with the
 * mouse. The bar supplies the size limits, and each layout stretches it over the frame's client
 * area. A press on a sizing edge records the edge, pointer and rectangle and captures the mouse;
 * moves then compute a new rectangle from that record, and the release stores the result in the
 * bar. A nonzero m_sizingEdge means a drag is running, and losing the capture in that state puts
 * the old rectangle back.
 */
#include <algorithm>

#include "base/error.h"
#include "vrelion/ui/dock_control_bar.h"
#include "win/cursor.h"
#include "win/load_image.h"
#include "win/message_queue.h"
#include "win/window_pos.h"

namespace {

constexpr DWORD kMiniFrameStyle = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kMiniFrameExStyle = WS_EX_TOOLWINDOW;

// The pointer in screen coordinates. The casts to short keep the sign for monitors left of or
// above the primary one: the word 0xFFF6 gives -10, not 65526.
CPoint MessagePoint() {
    DWORD pos = GetMessagePos();
    return CPoint(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
}

// The frame's window size around a client area of `client`.
CSize WindowSizeFor(CSize client) {
    CRect rect(0, 0, client.cx, client.cy);
    AdjustWindowRectEx(&rect, kMiniFrameStyle, FALSE, kMiniFrameExStyle);
    return rect.Size();
}

// Relies on the hit codes from HTLEFT to HTBOTTOMRIGHT being consecutive, with the four edges and
// four corners between them.
bool IsSizingEdge(UINT hit) {
    return hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
}

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CNwUiMiniDockFrame, CFrameWnd)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiMiniDockFrame, CFrameWnd)
CONTORA_ON_WM_GETMINMAXINFO()
CONTORA_ON_WM_NCLBUTTONDOWN()
CONTORA_ON_WM_NCLBUTTONDBLCLK()
CONTORA_ON_WM_MOUSEMOVE()
CONTORA_ON_WM_LBUTTONUP()
CONTORA_ON_WM_CAPTURECHANGED()
CONTORA_ON_WM_SETCURSOR()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_CLOSE()
CONTORA_END_MESSAGE_MAP()

BOOL CNwUiMiniDockFrame::CreateFor(CNwUiDockControlBar* bar, CWnd* owner,
                                   const CRect& window_rect) {
    // Set before Create, because size messages can arrive while the window is being created and
    // their handlers read m_bar.
    m_bar = bar;
    CString name;
    bar->GetWindowText(name);
    return CFrameWnd::Create(nullptr, name, kMiniFrameStyle, window_rect, owner, kMiniFrameExStyle);
}

void CNwUiMiniDockFrame::RecalcLayout(BOOL) {
    // A bar that has another parent must not be moved here, as the coordinates below are relative
    // to this frame. The flag stops a nested call while the bar is being placed.
    if (!m_bar || !m_bar->GetSafeHwnd() || m_bar->GetParent() != this || m_bInRecalcLayout) {
        return;
    }
    m_bInRecalcLayout = TRUE;
    m_bar->ApplyDelayedShow();
    CRect client;
    GetClientRect(&client);
    CRect now;
    m_bar->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now != client) {
        m_bar->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_bInRecalcLayout = FALSE;
    m_bLayoutPosted = FALSE;
}

void CNwUiMiniDockFrame::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CNwUiMiniDockFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    CFrameWnd::OnGetMinMaxInfo(info);
    if (!m_bar) {
        return;
    }
    if (m_bar->IsSizingCollapsed()) {
        // Rolled up to its title bar, narrower than any track size the system would allow.
        info->ptMinTrackSize = POINT{0, 0};
        return;
    }
    // Per axis the larger minimum wins, and a maximum below it is raised to it: minimums of 180
    // and 100 with a maximum of 150 give 180 for both bounds.
    CSize min = m_bar->EffectiveMinimumSize();
    CSize floating_min;
    m_bar->GetFloatingMinSize(floating_min);
    min.cx = std::max(min.cx, floating_min.cx);
    min.cy = std::max(min.cy, floating_min.cy);
    CSize max = m_bar->EffectiveMaximumSize();
    max.cx = std::max(max.cx, min.cx);
    max.cy = std::max(max.cy, min.cy);
    // The bar's limits are client sizes, while track sizes count the whole window, so the borders
    // are added.
    CSize window_min = WindowSizeFor(min);
    CSize window_max = WindowSizeFor(max);
    info->ptMinTrackSize = POINT{window_min.cx, window_min.cy};
    info->ptMaxTrackSize = POINT{window_max.cx, window_max.cy};
}

void CNwUiMiniDockFrame::OnNcLButtonDown(UINT hit_test, CPoint point) {
    if (!IsSizingEdge(hit_test) || !m_bar || m_bar->IsSizingCollapsed()) {
        CFrameWnd::OnNcLButtonDown(hit_test, point);
        return;
    }
    // The window system has no modal sizing loop: the frame tracks its edge itself.
    m_sizingEdge = hit_test;
    // Start point and rectangle stay fixed for the whole drag. Each move is computed from them, so
    // clamped moves do not add up to an offset between pointer and edge.
    m_sizingStart = MessagePoint();
    GetWindowRect(&m_sizingStartRect);
    SetCapture();
}

// The second press of a quick pair arrives as a double click; on an edge it starts a drag like a
// plain press.
void CNwUiMiniDockFrame::OnNcLButtonDblClk(UINT hit_test, CPoint point) {
    if (IsSizingEdge(hit_test)) {
        OnNcLButtonDown(hit_test, point);
        return;
    }
    CFrameWnd::OnNcLButtonDblClk(hit_test, point);
}

void CNwUiMiniDockFrame::OnMouseMove(UINT flags, CPoint point) {
    if (!m_sizingEdge) {
        CFrameWnd::OnMouseMove(flags, point);
        return;
    }
    MINMAXINFO info{};
    info.ptMaxTrackSize = POINT{32767, 32767};
    // Asks through the message, so a drag obeys the limits of OnGetMinMaxInfo as they are at this
    // move.
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Screen positions are needed here: `point` is relative to the client area, which itself moves
    // when the left or top edge is dragged.
    CSize delta = MessagePoint() - m_sizingStart;
    CRect rect = m_sizingStartRect;
    bool left = m_sizingEdge == HTLEFT || m_sizingEdge == HTTOPLEFT || m_sizingEdge == HTBOTTOMLEFT;
    bool right =
        m_sizingEdge == HTRIGHT || m_sizingEdge == HTTOPRIGHT || m_sizingEdge == HTBOTTOMRIGHT;
    bool top = m_sizingEdge == HTTOP || m_sizingEdge == HTTOPLEFT || m_sizingEdge == HTTOPRIGHT;
    bool bottom =
        m_sizingEdge == HTBOTTOM || m_sizingEdge == HTBOTTOMLEFT || m_sizingEdge == HTBOTTOMRIGHT;
    // The moving edge stops where the size reaches a bound; the opposite edge stays.
    auto clamp_width = [&](int width) {
        // std::clamp is undefined when the lower bound exceeds the upper one, hence the std::max.
        return std::clamp(width, static_cast<int>(info.ptMinTrackSize.x),
                          std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    };
    auto clamp_height = [&](int height) {
        return std::clamp(height, static_cast<int>(info.ptMinTrackSize.y),
                          std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    };
    if (left) {
        // With edges at 300 and 600, a move of +50 gives width 250 and left 350; a minimum width
        // of 280 would stop left at 320.
        rect.left = rect.right - clamp_width(rect.Width() - delta.cx);
    } else if (right) {
        rect.right = rect.left + clamp_width(rect.Width() + delta.cx);
    }
    if (top) {
        rect.top = rect.bottom - clamp_height(rect.Height() - delta.cy);
    } else if (bottom) {
        rect.bottom = rect.top + clamp_height(rect.Height() + delta.cy);
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNwUiMiniDockFrame::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_sizingEdge) {
        CFrameWnd::OnLButtonUp(flags, point);
        return;
    }
    // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once;
    // OnCaptureChanged would otherwise take the release for a cancelled drag and undo it.
    m_sizingEdge = 0;
    ReleaseCapture();
    if (m_bar) {
        GetWindowRect(&m_bar->m_floatingRect);
    }
}

void CNwUiMiniDockFrame::OnCaptureChanged(CWnd* wnd) {
    if (m_sizingEdge && wnd != this) {
        m_sizingEdge = 0;
        SetWindowPos(nullptr, m_sizingStartRect.left, m_sizingStartRect.top,
                     m_sizingStartRect.Width(), m_sizingStartRect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CFrameWnd::OnCaptureChanged(wnd);
}

BOOL CNwUiMiniDockFrame::OnSetCursor(CWnd* wnd, UINT hit_test, UINT message) {
    LPCWSTR cursor = nullptr;
    switch (hit_test) {
        case HTLEFT:
        case HTRIGHT:
            cursor = IDC_SIZEWE;
            break;
        case HTTOP:
        case HTBOTTOM:
            cursor = IDC_SIZENS;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            cursor = IDC_SIZENWSE;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            cursor = IDC_SIZENESW;
            break;
        default:
            break;
    }
    // The same condition as for starting a drag, so a collapsed bar shows no sizing cursor.
    if (cursor && m_bar && !m_bar->IsSizingCollapsed()) {
        ::SetCursor(LoadCursorW(nullptr, cursor));
        return TRUE;
    }
    return CFrameWnd::OnSetCursor(wnd, hit_test, message);
}

void CNwUiMiniDockFrame::OnClose() {
    // The frame has no close box; a close request for a frame that lost its bar ends it.
    if (!m_bar) {
        DestroyWindow();
    }
}
