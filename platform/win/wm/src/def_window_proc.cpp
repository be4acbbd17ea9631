// The default window procedure: a flat table of handlers, one per message.
//
// Left out: the modal move and size loops of a caption or frame drag, the system menu, and
// menu bars; scroll bars are drawn as plain areas for the controls layer to paint over.

#include <algorithm>

#include "internal.h"
#include "nonclient.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/focus.h"
#include "win/keys.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/surface_dc.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace win::detail {
namespace {

// Null when the window is not a child, so handlers use the answer both as the test and as the
// target.
HWND ParentOfChild(const Window* w) {
    return IsChildWindow(w) ? w->parent->handle : nullptr;
}

// An integer packed into the name pointer cannot be read as a string, so the text is then left
// alone. TRUE lets creation go on; FALSE would abandon the window.
LRESULT OnNcCreate(Window* w, const CREATESTRUCTW* cs) {
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        w->text = cs->lpszName;
    }
    return TRUE;
}

// lp points to NCCALCSIZE_PARAMS or to a bare RECT, depending on wParam. Either way the proposed
// window rectangle is replaced in place by the client rectangle.
LRESULT OnNcCalcSize(Window* w, bool calc_valid_rects, LPARAM lp) {
    RECT* rect = calc_valid_rects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0]
                                  : reinterpret_cast<RECT*>(lp);
    if (rect) {
        *rect = DefaultClientRect(w->style, w->ex_style, *rect);
    }
    return 0;
}

LRESULT OnSetText(Window* w, LPCWSTR text) {
    w->text = text ? std::u16string(text) : std::u16string();
    // WS_CAPTION is two bits (WS_BORDER and WS_DLGFRAME), so the whole mask is compared: a window
    // with only a border would pass a plain & test.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        RedrawWindow(w->handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    }
    return TRUE;
}

// count includes the terminator, the answer does not: the text "Hello" with count 4 copies "Hel"
// and a zero and answers 3.
LRESULT OnGetText(Window* w, WPARAM count, LPWSTR buffer) {
    if (!buffer || count == 0) {
        return 0;
    }
    std::size_t n = std::min<std::size_t>(w->text.size(), count - 1);
    std::copy_n(w->text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT OnSetFont(Window* w, HFONT font, bool redraw) {
    w->font = font;
    if (redraw) {
        InvalidateRect(w->handle, nullptr, TRUE);
    }
    return 0;
}

// Any kind other than ICON_BIG goes to the small slot, ICON_SMALL2 included. The previous icon is
// handed back to the sender and is not destroyed here.
LRESULT OnSetIcon(Window* w, WPARAM kind, HICON icon) {
    HICON& slot = kind == ICON_BIG ? w->icon_big : w->icon_small;
    HICON previous = slot;
    slot = icon;
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        RedrawWindow(w->handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    }
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetIcon(const Window* w, WPARAM kind) {
    switch (kind) {
        case ICON_BIG:
            return reinterpret_cast<LRESULT>(w->icon_big);
        case ICON_SMALL:
            return reinterpret_cast<LRESULT>(w->icon_small);
        case ICON_SMALL2:
            // Unlike the two kinds above, which answer only what the window itself holds, this one
            // falls back to the big icon and then to the icons of the class.
            return reinterpret_cast<LRESULT>(w->icon_small        ? w->icon_small
                                             : w->icon_big        ? w->icon_big
                                             : w->cls->icon_small ? w->cls->icon_small
                                                                  : w->cls->icon);
        default:
            return 0;
    }
}

LRESULT OnEraseBackground(Window* w, HDC hdc) {
    HBRUSH brush = ClassBackground(w);
    if (!brush) {
        // 0 reports that nothing was erased, which BeginPaint passes on in fErase.
        return 0;
    }
    // client_rect carries the position of the client area as well as its size, while the DC starts
    // at the client origin: {10, 30, 210, 130} is filled as {0, 0, 200, 100}.
    RECT client{0, 0, w->client_rect.right - w->client_rect.left,
                w->client_rect.bottom - w->client_rect.top};
    FillRect(hdc, &client, brush);
    return 1;
}

// BeginPaint does the work by sending the pending WM_NCPAINT and WM_ERASEBKGND and validating the
// window. Without this pair the update region would remain and WM_PAINT would be generated again
// and again.
LRESULT OnPaint(Window* w) {
    PAINTSTRUCT ps;
    if (BeginPaint(w->handle, &ps)) {
        EndPaint(w->handle, &ps);
    }
    return 0;
}

// Holds a new size within the tracking limits, which the window can change through
// WM_GETMINMAXINFO. Windows without a sizable frame, and minimized or maximized ones, keep the
// size they were given.
LRESULT OnWindowPosChanging(Window* w, WINDOWPOS* pos) {
    // Without WS_POPUP and WS_CHILD the window is an overlapped one, which counts as sizable even
    // when WS_THICKFRAME is missing.
    bool sizable = (w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD));
    if (!pos || (pos->flags & SWP_NOSIZE) || !sizable || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        return 0;
    }
    MINMAXINFO info;
    // The defaults are filled in before the message is sent, because a window procedure may change
    // some fields and leave the others.
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize =
        POINT{GetSystemMetrics(SM_CXSCREEN) + 12, GetSystemMetrics(SM_CYSCREEN) + 12};
    RECT work = gdi::GetWorkArea();
    info.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    info.ptMaxPosition = POINT{work.left, work.top};
    SendMessageW(w->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // std::clamp needs its low bound not above its high one, so a minimum larger than the maximum
    // is lowered to it: with minimum 500 and maximum 300, any requested width becomes 300.
    pos->cx = std::clamp<int>(pos->cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                              info.ptMaxTrackSize.x);
    pos->cy = std::clamp<int>(pos->cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
                              info.ptMaxTrackSize.y);
    return 0;
}

// Derives WM_MOVE and WM_SIZE from the one notification, so a window procedure that handles
// WM_WINDOWPOSCHANGED without passing it on does not get them from here.
LRESULT OnWindowPosChanged(Window* w, const WINDOWPOS* pos) {
    HWND hwnd = w->handle;
    if (!(pos->flags & SWP_NOCLIENTMOVE)) {
        // The casts keep the low 16 bits, so a negative position survives when read back as
        // signed: -8 is sent as 0xFFF8.
        SendMessageW(hwnd, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->client_rect.left),
                                static_cast<WORD>(w->client_rect.top)));
    }
    // The WM_MOVE handler may have destroyed the window, so it is looked up again by handle, and w
    // is not used after this point.
    Window* still = FindWindowObject(hwnd);
    if (still && !(pos->flags & SWP_NOCLIENTSIZE)) {
        WPARAM type = (still->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (still->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
        SendMessageW(
            hwnd, WM_SIZE, type,
            MAKELPARAM(static_cast<WORD>(still->client_rect.right - still->client_rect.left),
                       static_cast<WORD>(still->client_rect.bottom - still->client_rect.top)));
    }
    return 0;
}

// The parent is asked first, and its nonzero answer wins. As a parent's default does the same, the
// question climbs to the top-level before any default answer is given.
LRESULT OnMouseActivate(Window* w, WPARAM wp, LPARAM lp) {
    if (HWND parent = ParentOfChild(w)) {
        if (LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, wp, lp)) {
            return answer;
        }
    }
    return MA_ACTIVATE;
}

HCURSOR FrameCursor(LRESULT hit) {
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return gdi::LoadSystemCursor(IDC_SIZEWE);
        case HTTOP:
        case HTBOTTOM:
            return gdi::LoadSystemCursor(IDC_SIZENS);
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return gdi::LoadSystemCursor(IDC_SIZENWSE);
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return gdi::LoadSystemCursor(IDC_SIZENESW);
        default:
            // The other parts of the frame, the caption among them, show the arrow.
            return gdi::LoadSystemCursor(IDC_ARROW);
    }
}

// The parent is asked first and can set the cursor itself, with TRUE stopping the child. wParam
// names the window under the pointer and stays the same on the way up; lParam holds the hit-test
// code and the mouse message.
LRESULT OnSetCursor(Window* w, WPARAM wp, LPARAM lp) {
    if (HWND parent = ParentOfChild(w)) {
        if (SendMessageW(parent, WM_SETCURSOR, wp, lp)) {
            return TRUE;
        }
    }
    // Hit-test codes can be negative, so the word is read as signed: 0xFFFE gives -2, which is
    // HTERROR, where an unsigned reading would give 65534 and match nothing.
    LRESULT hit = static_cast<SHORT>(LOWORD(lp));
    UINT mouse = HIWORD(lp);
    if (hit == HTERROR) {
        // Only a button press beeps; moving the pointer across the same place stays silent.
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN ||
            mouse == WM_NCLBUTTONDOWN || mouse == WM_NCRBUTTONDOWN) {
            MessageBeep(0);
        }
        return FALSE;
    }
    if (hit == HTCLIENT) {
        // Only the window under the pointer sets its class cursor: a parent asked about a
        // child's client area leaves the choice to the child, whose own cursor (an edit's
        // I-beam) must win over the parent's arrow.
        if (reinterpret_cast<HWND>(wp) == w->handle && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    }
    SetCursor(FrameCursor(hit));
    return TRUE;
}

// Moves the message up one level. The parent's own default does the same, so it climbs until a
// window handles it or a top-level answers 0.
LRESULT PassToParent(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (HWND parent = ParentOfChild(w)) {
        return SendMessageW(parent, msg, wp, lp);
    }
    return 0;
}

LRESULT OnHelp(Window* w, WPARAM wp, LPARAM lp) {
    if (HWND parent = ParentOfChild(w)) {
        return SendMessageW(parent, WM_HELP, wp, lp);
    }
    // A top-level has no parent to ask, so the request goes to its owner: help pressed in an owned
    // dialog reaches the window that owns it.
    if (w->owner) {
        return SendMessageW(w->owner->handle, WM_HELP, wp, lp);
    }
    return 0;
}

// Sends WM_HELP to the window itself, so its own procedure sees the request before OnHelp passes
// it upwards.
LRESULT SendHelp(Window* w) {
    HELPINFO info;
    info.iContextType = HELPINFO_WINDOW;
    // The id is a control id only for a child window; others report 0.
    info.iCtrlId = (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
    info.hItemHandle = w->handle;
    info.MousePos = CursorPos();
    return SendMessageW(w->handle, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// The position -1 tells the handler that the menu was asked for from the keyboard, so it has to
// choose a place itself instead of using the pointer's.
LRESULT SendKeyboardContextMenu(Window* w) {
    return SendMessageW(w->handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle), -1);
}

LRESULT OnKeyDown(Window* w, UINT vkey) {
    if (vkey == VK_F1) {
        SendHelp(w);
    }
    return 0;
}

LRESULT OnKeyUp(Window* w, UINT vkey) {
    if (vkey == VK_APPS) {
        SendKeyboardContextMenu(w);
    }
    return 0;
}

LRESULT OnSysKeyDown(Window* w, UINT vkey) {
    // The high bit of GetKeyState means the key is down. VK_MENU, tested below, is the Alt key.
    if (vkey == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        SendKeyboardContextMenu(w);
    } else if (vkey == VK_F4 && (GetKeyState(VK_MENU) & 0x8000) && IsTopLevel(w)) {
        // Sent as a command instead of destroying the window here, so the window procedure can
        // still refuse at WM_SYSCOMMAND or at WM_CLOSE.
        SendMessageW(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

// The button message has client coordinates while WM_CONTEXTMENU carries screen ones: a click at
// (5, 7) in a client area that starts at (100, 200) is sent as (105, 207).
LRESULT OnRButtonUp(Window* w, LPARAM lp) {
    POINT pt = LParamToPoint(lp);
    POINT origin = ClientOriginOnScreen(w);
    POINT screen{pt.x + origin.x, pt.y + origin.y};
    return SendMessageW(w->handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle),
                        PointToLParam(screen));
}

LRESULT OnSysCommand(Window* w, WPARAM command) {
    HWND hwnd = w->handle;
    // The low four bits of a system command are reserved for the system and must be masked off
    // before comparing: 0xF063 is still SC_CLOSE (0xF060).
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            return SendMessageW(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
    }
}

// A click on the close box closes when the button comes up over it.
LRESULT OnNcLButtonDown(Window* w, LRESULT hit) {
    // One slot serves all windows, and a press anywhere else on a frame clears it, so an earlier
    // press on a close box cannot be completed later.
    NonClientPressed() = hit == HTCLOSE ? w->handle : nullptr;
    return 0;
}

LRESULT OnNcLButtonUp(Window* w, LRESULT hit) {
    // The slot is compared before it is cleared, and cleared before the command is sent, because
    // closing may destroy the window and its handle must not stay behind.
    bool close = hit == HTCLOSE && NonClientPressed() == w->handle;
    NonClientPressed() = nullptr;
    if (close) {
        SendMessageW(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

// Switches between maximized and restored, only for windows that have a maximize box.
LRESULT OnNcLButtonDblClk(Window* w, LRESULT hit) {
    if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
        SendMessageW(w->handle, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                     0);
    }
    return 0;
}

// The window being activated takes the keyboard focus, unless it is minimized. A procedure that
// keeps WM_ACTIVATE to itself has to set the focus on its own.
LRESULT OnActivate(Window* w, WORD state, bool minimized) {
    if (state != WA_INACTIVE && !minimized) {
        SetFocus(w->handle);
    }
    return 0;
}

// Marks the frame for repainting when the active state changes. TRUE lets the change go ahead;
// FALSE would hold back a deactivation.
LRESULT OnNcActivate(Window* w) {
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        RedrawWindow(w->handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    }
    return TRUE;
}

LRESULT OnCancelMode(Window* w) {
    // The capture may belong to another window, which must not lose it here.
    if (CaptureWindow() == w) {
        ReleaseCapture();
    }
    return 0;
}

// Sets the text colours on the control's DC and answers the brush for its background. Both use the
// same system colour, or the text would stand on patches of a different shade. The brush belongs
// to the system and must not be deleted.
LRESULT OnCtlColor(HDC hdc, UINT msg) {
    bool window_colours = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(window_colours ? COLOR_WINDOW : COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(
        GetSysColorBrush(window_colours ? COLOR_WINDOW : COLOR_BTNFACE));
}

// Only the flag changes. Turning redraw on again invalidates nothing here, so the sender has to
// invalidate what changed in the meantime.
LRESULT OnSetRedraw(Window* w, bool redraw) {
    w->redraw_off = !redraw;
    return 0;
}

}  // namespace
}  // namespace win::detail

// Handles what a window procedure passes on. Handlers send follow-up messages through SendMessageW
// instead of calling each other, so the window's procedure can step in each time: Alt+F4 becomes
// WM_SYSCOMMAND, then WM_CLOSE, and only the default of that destroys the window. Unlisted
// messages answer 0.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    using namespace win::detail;
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    CallScope scope;
    switch (msg) {
        case WM_NCCREATE:
            return OnNcCreate(w, reinterpret_cast<const CREATESTRUCTW*>(lp));
        case WM_NCCALCSIZE:
            return OnNcCalcSize(w, wp != 0, lp);
        case WM_NCHITTEST:
            return NonClientHitTest(w, LParamToPoint(lp));
        case WM_NCPAINT:
            return PaintNonClient(w);
        case WM_NCACTIVATE:
            return OnNcActivate(w);
        case WM_NCLBUTTONDOWN:
            return OnNcLButtonDown(w, static_cast<LRESULT>(wp));
        case WM_NCLBUTTONUP:
            return OnNcLButtonUp(w, static_cast<LRESULT>(wp));
        case WM_NCLBUTTONDBLCLK:
            return OnNcLButtonDblClk(w, static_cast<LRESULT>(wp));
        case WM_NCRBUTTONUP:
            // Non-client mouse messages already carry screen coordinates, so lp is passed on
            // without the conversion that OnRButtonUp needs.
            return SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lp);
        case WM_SETTEXT:
            return OnSetText(w, reinterpret_cast<LPCWSTR>(lp));
        case WM_GETTEXT:
            return OnGetText(w, wp, reinterpret_cast<LPWSTR>(lp));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETFONT:
            return OnSetFont(w, reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case WM_SETICON:
            return OnSetIcon(w, wp, reinterpret_cast<HICON>(lp));
        case WM_GETICON:
            return OnGetIcon(w, wp);
        case WM_SETREDRAW:
            return OnSetRedraw(w, wp != 0);
        case WM_ERASEBKGND:
            return OnEraseBackground(w, reinterpret_cast<HDC>(wp));
        case WM_PAINT:
            return OnPaint(w);
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_WINDOWPOSCHANGING:
            return OnWindowPosChanging(w, reinterpret_cast<WINDOWPOS*>(lp));
        case WM_WINDOWPOSCHANGED:
            return OnWindowPosChanged(w, reinterpret_cast<const WINDOWPOS*>(lp));
        case WM_ACTIVATE:
            return OnActivate(w, LOWORD(wp), HIWORD(wp) != 0);
        case WM_MOUSEACTIVATE:
            return OnMouseActivate(w, wp, lp);
        case WM_SETCURSOR:
            return OnSetCursor(w, wp, lp);
        case WM_CONTEXTMENU:
            return PassToParent(w, msg, wp, lp);
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // Wheel messages carry screen coordinates, so the parent can use lp unchanged.
            return PassToParent(w, msg, wp, lp);
        case WM_RBUTTONUP:
            return OnRButtonUp(w, lp);
        case WM_HELP:
            return OnHelp(w, wp, lp);
        case WM_KEYDOWN:
            return OnKeyDown(w, static_cast<UINT>(wp));
        case WM_KEYUP:
            return OnKeyUp(w, static_cast<UINT>(wp));
        case WM_SYSKEYDOWN:
            return OnSysKeyDown(w, static_cast<UINT>(wp));
        case WM_SYSCOMMAND:
            return OnSysCommand(w, wp);
        case WM_CANCELMODE:
            return OnCancelMode(w);
        case WM_QUERYENDSESSION:
            // TRUE agrees to the end of the session; a window with unsaved work has to answer this
            // itself.
            return TRUE;
        case WM_NOTIFYFORMAT:
            return lp == 3 ? 2 : 0;  // NF_QUERY answers NFR_UNICODE
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return OnCtlColor(reinterpret_cast<HDC>(wp), msg);
        default:
            return 0;
    }
}

// Lets a subclass procedure pass messages to the one it replaced, which SetWindowLongPtrW answered
// for GWLP_WNDPROC. A null procedure answers 0.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc) {
        return 0;
    }
    win::detail::CallScope scope;
    return proc(hwnd, msg, wp, lp);
}
