#include "window_look.h"

#include "win/styles.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace present {
namespace {

// The frame (caption and borders) the default non-client layout gives these styles, without
// the client edges, which belong to what is shown.
RECT StandardFrame(DWORD style, DWORD ex_style) {
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, FALSE, ex_style & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    return RECT{-r.left, -r.top, r.right, r.bottom};
}

// Whether the window's client area lies inside the standard frame, as the default non-client
// layout puts it; a window that handles WM_NCCALCSIZE itself to draw its own caption does not.
bool HasStandardFrame(HWND hwnd, const RECT& frame) {
    RECT window_rect;
    RECT client_rect;
    POINT origin{0, 0};
    if (!GetWindowRect(hwnd, &window_rect) || !GetClientRect(hwnd, &client_rect) ||
        !ClientToScreen(hwnd, &origin)) {
        return false;
    }
    int left = origin.x - window_rect.left;
    int top = origin.y - window_rect.top;
    int right = window_rect.right - (origin.x + client_rect.right);
    int bottom = window_rect.bottom - (origin.y + client_rect.bottom);
    return left >= frame.left && top >= frame.top && right >= frame.right && bottom >= frame.bottom;
}

}  // namespace

WindowLook LookOfWindow(HWND hwnd) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD ex_style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    WindowLook look;
    look.owner = GetWindow(hwnd, GW_OWNER);
    look.tool = (ex_style & WS_EX_TOOLWINDOW) != 0;
    look.frame = RECT{0, 0, 0, 0};
    if ((style & WS_CAPTION) == WS_CAPTION) {
        RECT frame = StandardFrame(style, ex_style);
        if (HasStandardFrame(hwnd, frame)) {
            look.kind = WindowKind::kFramed;
            look.resizable = (style & WS_THICKFRAME) != 0;
            look.frame = frame;
        } else {
            look.kind = WindowKind::kBare;
        }
    } else if ((style & WS_POPUP) != 0 && (ex_style & WS_EX_APPWINDOW) == 0) {
        look.kind = WindowKind::kPopup;
    } else {
        look.kind = WindowKind::kBare;
    }
    return look;
}

RECT ShownRect(const WindowLook& look, const RECT& window_rect) {
    return RECT{window_rect.left + look.frame.left, window_rect.top + look.frame.top,
                window_rect.right - look.frame.right, window_rect.bottom - look.frame.bottom};
}

RECT WindowRectFromShown(const WindowLook& look, const RECT& shown_rect) {
    return RECT{shown_rect.left - look.frame.left, shown_rect.top - look.frame.top,
                shown_rect.right + look.frame.right, shown_rect.bottom + look.frame.bottom};
}

}  // namespace present
