/*
 * Shares a parent's client area between its bars and one remaining pane. RepositionBars passes a
 * single shrinking rectangle from child to child through WM_SIZEPARENT, collects the resulting
 * moves, and hands them to ApplyWindowMoves once the pane's share is known. With reposQuery it
 * reports the rectangle that is left and returns before applying any move.
 */
#include "framework/frame_layout.h"

#include "framework/wnd.h"
#include "win/window_pos.h"

namespace framework {

namespace {

// Where a child is now, in its parent's client coordinates.
RECT PlaceInParent(HWND hwnd) {
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

void ApplyWindowMoves(const std::vector<AFX_WINDOW_MOVE>& moves) {
    for (const AFX_WINDOW_MOVE& move : moves) {
        RECT now = PlaceInParent(move.hwnd);
        // A window already in place is skipped, so repeating an unchanged layout causes no
        // SetWindowPos calls.
        if (EqualRect(&now, &move.rect)) {
            continue;
        }
        ::SetWindowPos(move.hwnd, nullptr, move.rect.left, move.rect.top,
                       move.rect.right - move.rect.left, move.rect.bottom - move.rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void RepositionBars(CWnd* parent, UINT first, UINT last, UINT left_over, UINT flags,
                    LPRECT rect_param, LPCRECT rect_client, BOOL stretch) {
    if (!parent || !parent->m_hWnd) {
        return;
    }
    std::vector<AFX_WINDOW_MOVE> moves;
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = stretch;
    layout.moves = (flags & reposQuery) ? nullptr : &moves;
    if (rect_client) {
        layout.rect = *rect_client;
    } else {
        ::GetClientRect(parent->m_hWnd, &layout.rect);
    }

    HWND pane = nullptr;
    for (HWND child = ::GetWindow(parent->m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        // The pane is tested first because its id may lie inside first..last, as with the
        // 0..0xFFFF range CFrameWnd passes. It takes what is left, so it must not be asked for a
        // side.
        if (id == left_over) {
            pane = child;
        } else if (id >= first && id <= last) {
            ::SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
        }
    }

    if (flags & reposQuery) {
        if (rect_param) {
            *rect_param = layout.rect;
        }
        return;
    }

    if (pane && !(flags & reposNoPosLeftOver)) {
        RECT rest = layout.rect;
        if ((flags & reposExtra) && rect_param) {
            // Here rect_param holds border widths, not a position: a rest of (30, 20, 375, 285)
            // with borders of 2 becomes (32, 22, 373, 283).
            rest.left += rect_param->left;
            rest.top += rect_param->top;
            rest.right -= rect_param->right;
            rest.bottom -= rect_param->bottom;
        }
        // Borders wider than the rest collapse it to zero size instead of a negative one.
        if (rest.right < rest.left)
            rest.right = rest.left;
        if (rest.bottom < rest.top)
            rest.bottom = rest.top;
        moves.push_back(AFX_WINDOW_MOVE{pane, rest});
    }
    ApplyWindowMoves(moves);
}

}  // namespace framework
