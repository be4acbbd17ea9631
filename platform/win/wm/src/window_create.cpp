// Creating and destroying windows, with their messages in the order Windows sends them.

#include <algorithm>

#include "base/error.h"
#include "internal.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/rect.h"
#include "win/surface_dc.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace win::detail {
namespace {

// Lives outside the class table, so lookups by name do not find it and UnregisterAllClasses leaves
// it alone.
WindowClass& DesktopClass() {
    static WindowClass cls = [] {
        WindowClass c;
        c.name = u"#32769";
        c.atom = 0x8001;  // the desktop's predefined atom on Windows
        c.proc = DefWindowProcW;
        return c;
    }();
    return cls;
}

// The place of the next default-positioned top-level window: a cascade over the work area.
POINT NextDefaultPosition() {
    static int step = 0;
    RECT work = gdi::GetWorkArea();
    int offset = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Starts over after ten windows. With an offset of 27, the third window is placed 54 right of
    // and below the work area's corner. The counter runs for the life of the process, so the
    // position depends on how many windows took a default place before.
    int n = step++ % 10;
    return POINT{work.left + n * offset, work.top + n * offset};
}

// WM_PARENTNOTIFY up the chain of WS_CHILD parents, stopping at WS_EX_NOPARENTNOTIFY.
void SendParentNotify(Window* w, WORD event, LPARAM lp) {
    HWND child_handle = w->handle;
    // Built once from the window where the event happened, so every ancestor hears about that
    // window and not about the link just below it.
    WPARAM wp = MAKEWPARAM(event, static_cast<WORD>(w->id));
    for (Window* at = w; at && (at->style & WS_CHILD) && !(at->ex_style & WS_EX_NOPARENTNOTIFY);) {
        Window* parent = at->parent;
        if (!parent || parent == Desktop()) {
            break;
        }
        SendMessageW(parent->handle, WM_PARENTNOTIFY, wp, lp);
        // A handler may have destroyed the new child, and then the ancestors further up must not
        // hear that it was created. News of a destruction goes on regardless.
        if (!FindWindowObject(child_handle) && event != WM_DESTROY) {
            break;
        }
        // Looked up again by handle, because the parent may have been destroyed while it handled
        // the message; a null result ends the walk.
        at = FindWindowObject(parent->handle);
    }
}

// First half of destruction: WM_DESTROY goes to the window and then down to its children, while
// all of them still exist. Nothing is freed here.
void SendDestroyMessages(Window* w) {
    if (w->dead) {
        return;
    }
    HWND hwnd = w->handle;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    if (w->dead) {
        return;
    }
    // Handles are collected first because a handler may add or destroy children, which would upset
    // a walk over the live list.
    std::vector<HWND> children;
    for (Window* child : w->children) {
        children.push_back(child->handle);
    }
    for (HWND child : children) {
        if (Window* c = FindWindowObject(child)) {
            // Set before the child hears of it, so a DestroyWindow call from its own handler
            // returns at once and does not start a second round.
            c->destroying = true;
            SendDestroyMessages(c);
        }
    }
}

// Second half of destruction: children are freed before their parent, so WM_NCDESTROY runs from
// the bottom up. For a parent P with a child C the order is WM_DESTROY to P, then C, then
// WM_NCDESTROY to C, then P.
void FreeWindow(Window* w) {
    if (w->dead) {
        return;
    }
    w->destroying = true;
    while (!w->children.empty()) {
        Window* child = w->children.front();
        FreeWindow(child);
        // FreeWindow returns early for a dead child and leaves it in the list; without this step
        // the loop would meet the same child forever.
        if (!w->children.empty() && w->children.front() == child) {
            Unlink(child);  // a child that could not be freed normally still leaves the tree
        }
    }
    HWND hwnd = w->handle;
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    if (w->dead) {
        return;
    }
    // After WM_NCDESTROY, the last message sent to the window here, because its handler could
    // still set timers or post messages.
    KillWindowTimers(hwnd);
    RemoveQueuedMessages(hwnd);
    ForgetWindow(w);
    ReleasePaintState(w);
    if (IsTopLevel(w)) {
        NotifyDestroyed(w);
        DropSurface(w);
    }
    // Windows still owned by this one would be left with a pointer to a window that is gone.
    for (Window* top : Desktop()->children) {
        if (top->owner == w) {
            top->owner = nullptr;
        }
    }
    Unlink(w);
    w->parent = nullptr;
    w->props.clear();
    --w->cls->window_count;
    RetireWindow(w);
    // Last, with the handle out of use: what an observer does cannot reach this window again.
    NotifyDestroyObservers(hwnd);
}

}  // namespace

// Built by hand, not through CreateWindowExW, so the desktop gets no creation messages. The two
// handlers set here capture nothing and ask for Desktop() when they run.
Window* CreateDesktopWindow() {
    Window* w = AllocateWindow();
    w->cls = &DesktopClass();
    w->proc = DefWindowProcW;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    w->window_rect = gdi::GetScreenRect();
    w->client_rect = w->window_rect;
    w->created = true;
    gdi::SetScreenChangeHandler([] {
        Window* desktop = Desktop();
        desktop->window_rect = gdi::GetScreenRect();
        desktop->client_rect = desktop->window_rect;
        for (Window* top : desktop->children) {
            SendMessageW(top->handle, WM_DISPLAYCHANGE, 32,
                         MAKELPARAM(static_cast<WORD>(desktop->window_rect.right),
                                    static_cast<WORD>(desktop->window_rect.bottom)));
        }
    });
    // A colour scheme change reaches every top-level, which passes it on to its children as
    // needed, and everything is repainted in the new colours.
    gdi::SetSysColorChangeHandler([] {
        // Collected beforehand, since a window may open or close others while it handles the
        // colour change.
        std::vector<HWND> tops;
        for (Window* top : Desktop()->children) {
            tops.push_back(top->handle);
        }
        for (HWND top : tops) {
            SendMessageW(top, WM_SYSCOLORCHANGE, 0, 0);
        }
        RedrawWindow(nullptr, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    });
    return w;
}

void DestroyAllWindows() {
    // Handlers may create new windows while old ones are destroyed, so the list is taken afresh in
    // each pass; the limit keeps a window that always opens another from looping forever.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<HWND> tops;
        for (Window* top : Desktop()->children) {
            tops.push_back(top->handle);
        }
        if (tops.empty()) {
            return;
        }
        for (HWND hwnd : tops) {
            // The handle may be gone already, as destroying an owner takes its owned windows with
            // it; the call then just returns FALSE.
            DestroyWindow(hwnd);
        }
    }
}

}  // namespace win::detail

using namespace win::detail;

// Sends WM_GETMINMAXINFO where it applies, then WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
// WM_MOVE and WM_PARENTNOTIFY, and shows the window last. A handler can destroy the window at each
// of these steps, so w->dead is tested before going on, and the caller then gets null.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    WindowClass* cls = FindClass(class_name, instance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent_window = nullptr;
    if (parent && parent != HWND_MESSAGE) {
        parent_window = GetWindowObject(parent);
        if (!parent_window) {
            return nullptr;
        }
    }
    Window* owner = nullptr;
    if (style & WS_CHILD) {
        if (!parent_window) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
    } else {
        // For a window that is not a child, the parent argument names its owner. The owner is
        // raised to a top-level window: given a button in a dialog, the dialog becomes the owner.
        owner = parent_window && parent_window != Desktop() ? TopLevelOf(parent_window) : nullptr;
        parent_window = Desktop();
        // Overlapped windows always have a caption; top-levels clip their siblings.
        if (!(style & WS_POPUP)) {
            style |= WS_CAPTION;
        }
        style |= WS_CLIPSIBLINGS;
        if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
            ex_style |= WS_EX_WINDOWEDGE;
        }
    }

    // Default position and size.
    if (!(style & WS_CHILD)) {
        // A default x decides for both coordinates, and the y passed in is ignored; width does the
        // same for height below.
        if (x == CW_USEDEFAULT) {
            POINT p = NextDefaultPosition();
            x = p.x;
            y = p.y;
        }
        if (width == CW_USEDEFAULT) {
            RECT work = gdi::GetWorkArea();
            // Three quarters of the work area: 1920 by 1040 gives 1440 by 780.
            width = (work.right - work.left) * 3 / 4;
            height = (work.bottom - work.top) * 3 / 4;
        }
    } else {
        // Children have no default placement: a default position becomes 0, 0 and a default size
        // becomes empty.
        if (x == CW_USEDEFAULT) {
            x = y = 0;
        }
        if (width == CW_USEDEFAULT) {
            width = height = 0;
        }
    }

    CallScope scope;
    Window* w = AllocateWindow();
    if (!w) {
        return nullptr;
    }
    HWND hwnd = w->handle;
    w->cls = cls;
    // Counted before the first message, so a handler cannot unregister the class from under the
    // window being created.
    ++cls->window_count;
    w->proc = cls->proc;
    // These bits are held back until ShowWindow or SetMinMaxState applies them at the end, so the
    // window counts as hidden while its creation messages run. The CREATESTRUCTW still carries the
    // full style.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->ex_style = ex_style;
    w->id = reinterpret_cast<UINT_PTR>(menu);
    w->instance = instance;
    w->owner = owner;
    w->extra.assign(static_cast<std::size_t>(cls->window_extra), 0);
    if (window_name && !IS_INTRESOURCE(window_name)) {
        w->text = window_name;
    }
    // A new child goes below its siblings, so the first one created stays on top; a new top-level
    // window goes above the others.
    LinkInto(parent_window, w, (style & WS_CHILD) ? ZPlace::kBottom : ZPlace::kTop);
    width = std::max(width, 0);
    height = std::max(height, 0);

    CREATESTRUCTW cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    // The parent as the caller passed it, even where it has become an owner; the style, position
    // and size are the adjusted ones.
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = window_name;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;

    // Windows that can be sized by the user, and overlapped ones, hear their limits first.
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO info;
        int frame = FrameWidth(style, ex_style);
        RECT work = gdi::GetWorkArea();
        info.ptMaxSize =
            POINT{work.right - work.left + 2 * frame, work.bottom - work.top + 2 * frame};
        info.ptMaxPosition = POINT{work.left - frame, work.top - frame};
        info.ptMinTrackSize =
            POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * frame + 12,
                                    GetSystemMetrics(SM_CYSCREEN) + 2 * frame + 12};
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if (w->dead) {
            return nullptr;
        }
        // std::clamp needs its lower bound not to exceed the upper one, and a handler can set them
        // the wrong way round. With a minimum of 200 and a maximum of 100 both bounds become 100,
        // so the maximum wins.
        width = std::clamp<int>(width, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                                info.ptMaxTrackSize.x);
        height = std::clamp<int>(height, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
                                 info.ptMaxTrackSize.y);
        // WM_NCCREATE and WM_CREATE must report the size after the limits, not the one asked for.
        cs.cx = width;
        cs.cy = height;
    }
    w->window_rect = RECT{x, y, x + width, y + height};
    w->client_rect = w->window_rect;
    w->normal_rect = w->window_rect;

    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // Looked up by handle since the handler may have destroyed the window itself. FreeWindow
        // is called directly, so a window refused here gets WM_NCDESTROY but no WM_DESTROY.
        if (Window* failed = FindWindowObject(hwnd)) {
            failed->destroying = true;
            FreeWindow(failed);
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (w->dead) {
        return nullptr;
    }
    w->created = true;

    RECT rects[3] = {w->window_rect, {}, {}};
    // The handler gets the window rectangle in rects[0] and shrinks it in place to the client
    // area.
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(rects));
    if (w->dead) {
        return nullptr;
    }
    w->client_rect = rects[0];

    // Only -1 refuses the window here. It has been fully set up by now, so it goes through
    // DestroyWindow and does get WM_DESTROY.
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (w->dead) {
        return nullptr;
    }

    // Read from the window again, as the WM_CREATE handler may have moved or resized it.
    int client_width = w->client_rect.right - w->client_rect.left;
    int client_height = w->client_rect.bottom - w->client_rect.top;
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client_width), static_cast<WORD>(client_height)));
    SendMessageW(
        hwnd, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(w->client_rect.left), static_cast<WORD>(w->client_rect.top)));
    if (w->dead) {
        return nullptr;
    }

    SendParentNotify(w, WM_CREATE, reinterpret_cast<LPARAM>(hwnd));
    if (w->dead) {
        return nullptr;
    }

    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        // Minimized wins when both bits are set, and it is shown without being activated.
        int command = (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED;
        if (style & WS_VISIBLE) {
            ShowWindow(hwnd, command);
        } else {
            SetMinMaxState(w, command);  // hidden: takes the state without showing
        }
    } else if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    // Showing the window sends messages too, so it may be gone by now.
    return FindWindowObject(hwnd) ? hwnd : nullptr;
}

// Tells the parent, hides the window, destroys the windows it owns, moves focus and capture away,
// and only then sends WM_DESTROY and frees the tree. Returns TRUE as well when a handler finished
// the job on the way.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return FALSE;
    }
    if (w == Desktop()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A handler that calls DestroyWindow on a window already being destroyed gets success, and the
    // outer call carries on.
    if (w->destroying) {
        return TRUE;
    }
    CallScope scope;
    w->destroying = true;
    bool child = IsChildWindow(w);
    if (child) {
        // Comes first, so the parent can still use the child's handle while it handles the
        // message.
        SendParentNotify(w, WM_DESTROY, reinterpret_cast<LPARAM>(hwnd));
        if (w->dead) {
            return TRUE;
        }
    }
    if (w->style & WS_VISIBLE) {
        if (child) {
            ShowWindow(hwnd, SW_HIDE);
        } else {
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        }
        if (w->dead) {
            return TRUE;
        }
    }
    if (!child) {
        // Owned windows go before their owner. Their handles are collected first because each
        // DestroyWindow call changes the desktop's list.
        std::vector<HWND> owned;
        for (Window* top : Desktop()->children) {
            if (top->owner == w) {
                owned.push_back(top->handle);
            }
        }
        for (HWND o : owned) {
            DestroyWindow(o);
        }
        if (w->dead) {
            return TRUE;
        }
    }
    MoveFocusFrom(w);
    // The capture may be held by the window or by something inside it; both are about to go, so it
    // is released before WM_DESTROY.
    if (Window* capture = CaptureWindow(); capture && (capture == w || IsDescendant(w, capture))) {
        ReleaseCapture();
    }
    if (w->dead) {
        return TRUE;
    }
    // Two separate walks, so each window hears WM_DESTROY while its whole subtree still exists.
    SendDestroyMessages(w);
    FreeWindow(w);
    return TRUE;
}
