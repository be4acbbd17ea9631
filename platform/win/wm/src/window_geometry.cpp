// Window and client rectangles, coordinate mapping, and the sizes of the non-client frame.

#include <algorithm>

#include "base/error.h"
#include "internal.h"
#include "win/rect.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace win::detail {

// Adds up client offsets from w outwards, each being relative to its parent's client area. The
// window without a parent ends the walk and adds nothing. A child whose client area starts at (5,
// 6), inside a top-level window whose client area starts at (10, 20), gives (15, 26).
POINT ClientOriginOnScreen(const Window* w) {
    POINT origin{0, 0};
    for (const Window* p = w; p && p->parent; p = p->parent) {
        origin.x += p->client_rect.left;
        origin.y += p->client_rect.top;
    }
    return origin;
}

RECT WindowRectOnScreen(const Window* w) {
    RECT r = w->window_rect;
    if (w->parent) {
        // window_rect is relative to the parent's client area, so the parent's origin is added;
        // using w's own origin would count its position twice.
        POINT o = ClientOriginOnScreen(w->parent);
        OffsetRect(&r, o.x, o.y);
    }
    return r;
}

RECT ClientRectOnScreen(const Window* w) {
    RECT r = w->client_rect;
    if (w->parent) {
        POINT o = ClientOriginOnScreen(w->parent);
        OffsetRect(&r, o.x, o.y);
    }
    return r;
}

// The main frame styles exclude one another, the thickest winning, while the two edge styles add
// to it. The horizontal metrics serve for all four sides.
int FrameWidth(DWORD style, DWORD ex_style) {
    int width = 0;
    if (style & WS_THICKFRAME) {
        width = GetSystemMetrics(SM_CXFRAME);
    } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
        width = GetSystemMetrics(SM_CXDLGFRAME);
    } else if (style & WS_BORDER) {
        width = GetSystemMetrics(SM_CXBORDER);
    }
    if (ex_style & WS_EX_CLIENTEDGE) {
        width += GetSystemMetrics(SM_CXEDGE);
    }
    if (ex_style & WS_EX_STATICEDGE) {
        width += GetSystemMetrics(SM_CXBORDER);
    }
    return width;
}

int CaptionHeight(DWORD style, DWORD ex_style) {
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so a plain non-zero test would
    // give a caption to windows that merely have a border.
    if ((style & WS_CAPTION) != WS_CAPTION) {
        return 0;
    }
    return GetSystemMetrics((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

RECT DefaultClientRect(DWORD style, DWORD ex_style, const RECT& window_rect) {
    RECT r = window_rect;
    if (style & WS_MINIMIZE) {
        // A minimised window has an empty client area at its top left corner.
        return RECT{r.left, r.top, r.left, r.top};
    }
    int frame = FrameWidth(style, ex_style);
    InflateRect(&r, -frame, -frame);
    r.top += CaptionHeight(style, ex_style);
    if (style & WS_VSCROLL) {
        r.right -= GetSystemMetrics(SM_CXVSCROLL);
    }
    if (style & WS_HSCROLL) {
        r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    }
    // A window smaller than its frame would come out inverted: 10 wide with a frame of 8 gives
    // left 8 and right 2, which becomes right 8, an empty width.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

}  // namespace win::detail

using win::detail::GetWindowObject;

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    auto* w = GetWindowObject(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    *rect = win::detail::WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    auto* w = GetWindowObject(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, w->client_rect.right - w->client_rect.left,
                 w->client_rect.bottom - w->client_rect.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    auto* w = GetWindowObject(hwnd);
    if (!w || !point) {
        return FALSE;
    }
    POINT o = win::detail::ClientOriginOnScreen(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    auto* w = GetWindowObject(hwnd);
    if (!w || !point) {
        return FALSE;
    }
    POINT o = win::detail::ClientOriginOnScreen(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Null stands for the screen on either side, so one offset serves every point. From a client
// origin of (100, 50) to one of (30, 20), each point moves by (70, 30). Both handles are resolved
// before any point is changed.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT offset{0, 0};
    if (from) {
        auto* w = GetWindowObject(from);
        if (!w) {
            return 0;
        }
        POINT o = win::detail::ClientOriginOnScreen(w);
        offset.x += o.x;
        offset.y += o.y;
    }
    if (to) {
        auto* w = GetWindowObject(to);
        if (!w) {
            return 0;
        }
        POINT o = win::detail::ClientOriginOnScreen(w);
        offset.x -= o.x;
        offset.y -= o.y;
    }
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
    // An offset of (0, 0) also returns 0, like a failure, so the error is cleared to let callers
    // tell the two apart.
    SetLastError(0);
    return static_cast<int>(MAKELONG(static_cast<WORD>(offset.x), static_cast<WORD>(offset.y)));
}

// The reverse of DefaultClientRect for frame and caption: it grows a client rectangle to the
// window that would hold it. Scroll bars are not counted, and a menu adds the height of a single
// row.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style) {
    if (!rect) {
        return FALSE;
    }
    int frame = win::detail::FrameWidth(style, ex_style);
    InflateRect(rect, frame, frame);
    rect->top -= win::detail::CaptionHeight(style, ex_style);
    if (menu) {
        rect->top -= GetSystemMetrics(SM_CYMENU);
    }
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}
