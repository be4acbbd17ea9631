// Hit testing: which window is under a point, through z-order, WM_NCHITTEST (HTTRANSPARENT
// passes the point on to the windows below) and disabled windows.

#include "internal.h"
#include "win/message_queue.h"
#include "win/rect.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace win::detail {
namespace {

// w is visible and contains the point. Null when w and everything in it is transparent there.
Window* HitTestIn(Window* w, POINT screen, LRESULT* hit) {
    // A disabled top-level settles the search at once: HTERROR goes out, its children are not
    // looked at and no WM_NCHITTEST is sent to it.
    if (IsTopLevel(w) && (w->style & WS_DISABLED)) {
        *hit = HTERROR;
        return w;
    }
    RECT client = ClientRectOnScreen(w);
    if (PtInRect(&client, screen)) {
        // The recursion below sends WM_NCHITTEST, and a window procedure may create, destroy or
        // reorder windows while answering. Walking a copy of the handles keeps the loop
        // independent of w->children.
        std::vector<HWND> children;
        for (Window* child : w->children) {
            children.push_back(child->handle);
        }
        for (HWND handle : children) {
            // A sibling's answer may have destroyed this child since the copy was made, so the
            // handle is looked up again.
            Window* child = FindWindowObject(handle);
            if (!child || !(child->style & WS_VISIBLE)) {
                continue;
            }
            RECT r = WindowRectOnScreen(child);
            if (!PtInRect(&r, screen)) {
                continue;
            }
            // Leaving the loop, rather than going on, means that siblings further down the z-order
            // are not tried: w itself is asked next.
            if (child->style & WS_DISABLED) {
                break;  // a disabled child's mouse input goes to its parent
            }
            // Null means the child and everything in it was transparent here, so the next sibling
            // below gets its turn.
            if (Window* found = HitTestIn(child, screen, hit)) {
                return found;
            }
        }
    }
    // Kept because w may be gone once its own procedure has answered; the lookup after the call
    // tells.
    HWND handle = w->handle;
    *hit = SendMessageW(handle, WM_NCHITTEST, 0, PointToLParam(screen));
    if (!FindWindowObject(handle) || *hit == HTTRANSPARENT) {
        return nullptr;
    }
    return w;
}

}  // namespace

// Tries the visible top-levels in the order of the desktop's child list. A window that turns out
// transparent leaves its own code in *hit, which is why HTNOWHERE is stored again when the search
// ends without a window.
Window* HitTestPoint(POINT screen, LRESULT* hit) {
    CallScope scope;
    *hit = HTNOWHERE;
    std::vector<HWND> tops;
    for (Window* top : Desktop()->children) {
        tops.push_back(top->handle);
    }
    for (HWND handle : tops) {
        Window* top = FindWindowObject(handle);
        if (!top || !(top->style & WS_VISIBLE)) {
            continue;
        }
        RECT r = WindowRectOnScreen(top);
        if (!PtInRect(&r, screen)) {
            continue;
        }
        if (Window* found = HitTestIn(top, screen, hit)) {
            return found;
        }
    }
    *hit = HTNOWHERE;
    return nullptr;
}

}  // namespace win::detail

using namespace win::detail;

HWND WindowFromPoint(POINT point) {
    LRESULT hit;
    Window* w = HitTestPoint(point, &hit);
    return w ? w->handle : nullptr;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    Window* p = GetWindowObject(parent);
    if (!p) {
        return nullptr;
    }
    // The point is in client coordinates, so the client rectangle is moved to start at (0, 0)
    // before the test.
    RECT client{0, 0, p->client_rect.right - p->client_rect.left,
                p->client_rect.bottom - p->client_rect.top};
    if (!PtInRect(&client, point)) {
        return nullptr;
    }
    // No message is sent here, so the list can be walked directly. The first child in it that
    // contains the point wins, hidden, disabled or transparent, unless a flag skips it.
    for (Window* child : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) {
            continue;
        }
        if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) {
            continue;
        }
        if ((flags & CWP_SKIPTRANSPARENT) && (child->ex_style & WS_EX_TRANSPARENT)) {
            continue;
        }
        if (PtInRect(&child->window_rect, point)) {
            return child->handle;
        }
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = GetWindowObject(parent);
    if (!p) {
        return nullptr;
    }
    CallScope scope;
    // Two coordinate systems are in use: the child rectangles are compared with the client point,
    // while WM_NCHITTEST carries the screen point.
    POINT origin = ClientOriginOnScreen(p);
    POINT screen{point.x + origin.x, point.y + origin.y};
    std::vector<HWND> children;
    for (Window* child : p->children) {
        children.push_back(child->handle);
    }
    for (HWND handle : children) {
        Window* child = FindWindowObject(handle);
        if (!child || !(child->style & WS_VISIBLE) || !PtInRect(&child->window_rect, point)) {
            continue;
        }
        // Unlike the CWP_SKIPTRANSPARENT check, which reads a style bit, this asks the window
        // itself, and WS_DISABLED plays no part.
        if (SendMessageW(handle, WM_NCHITTEST, 0, PointToLParam(screen)) != HTTRANSPARENT) {
            return handle;
        }
    }
    return parent;
}
