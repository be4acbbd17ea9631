// Position, size, z-order and show state: SetWindowPos and the calls built on it.
//
// Left out: bit copying of moved areas (a moved or resized child repaints whole, and the
// area it left is repainted in the parent), and the minimised windows' icon arrangement
// (a minimised top-level sits at -32000, -32000 as on Windows).

#include <algorithm>

#include "base/error.h"
#include "internal.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/rect.h"
#include "win/surface_dc.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace win::detail {
namespace {

constexpr int kIconicPosition = -32000;

// While either bit is set, window_rect holds the minimised or maximised rectangle, and normal_rect
// alone remembers where the window goes back to.
bool IsMinMax(const Window* w) {
    return (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
}

// Grows the work area, or the parent's client area for a child, by the frame on each side, so that
// the frame hangs outside it. With a work area of 1920 by 1040 at 0, 0 and a frame of 4, the
// proposal is 1928 by 1048 at -4, -4. The WM_GETMINMAXINFO handler may replace the size and
// position; the track sizes are offered to it but not read back here.
RECT MaximizedRect(Window* w) {
    int frame = FrameWidth(w->style, w->ex_style);
    RECT area;
    if (IsTopLevel(w)) {
        area = gdi::GetWorkArea();
    } else {
        area = RECT{0, 0, w->parent->client_rect.right - w->parent->client_rect.left,
                    w->parent->client_rect.bottom - w->parent->client_rect.top};
    }
    MINMAXINFO info;
    info.ptMaxSize = POINT{area.right - area.left + 2 * frame, area.bottom - area.top + 2 * frame};
    info.ptMaxPosition = POINT{area.left - frame, area.top - frame};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{info.ptMaxSize.x, info.ptMaxSize.y};
    SendMessageW(w->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return RECT{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                info.ptMaxPosition.y + info.ptMaxSize.y};
}

// The size does not depend on the window, so nothing of the old geometry can be recovered from an
// iconic rectangle.
RECT IconicRect() {
    return RECT{kIconicPosition, kIconicPosition, kIconicPosition + 160,
                kIconicPosition + GetSystemMetrics(SM_CYCAPTION) + 8};
}

// The rectangle a minimise, maximise or restore command leads to, with the style changed.
RECT ApplyMinMax(Window* w, int command) {
    // Saves the rectangle only when leaving the normal state. Going from maximised straight to
    // minimised must not overwrite it, or a restore would lead to the maximised rectangle.
    if (!IsMinMax(w)) {
        w->normal_rect = w->window_rect;
    }
    switch (command) {
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
            return IconicRect();
        case SW_SHOWMAXIMIZED: {
            // Computed before the style changes, so a WM_GETMINMAXINFO handler still sees the old
            // state bits.
            RECT r = MaximizedRect(w);
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            return r;
        }
        default:
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            return w->normal_rect;
    }
}

// Moves a top-level's owned windows above it, keeping their order.
void RaiseOwned(Window* top) {
    auto& siblings = Desktop()->children;
    // Collected first because Unlink and LinkInto change the very list being walked.
    std::vector<Window*> owned;
    for (Window* s : siblings) {
        // A window in the other topmost band keeps its place, as raising it there could not bring
        // it next to its owner.
        if (s->owner == top && (s->ex_style & WS_EX_TOPMOST) == (top->ex_style & WS_EX_TOPMOST)) {
            owned.push_back(s);
        }
    }
    // Each window goes to the top in turn, so the lowest has to go first: for A above B, B is
    // raised and then A, which leaves A above B again. The recursion puts each one's own owned
    // windows above it before the next is raised.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Unlink(*it);
        LinkInto(Desktop(), *it, ZPlace::kTop);
        RaiseOwned(*it);
    }
}

// Tells whether the window's index among its siblings changed, which decides about repainting. A
// window W directly below its owned window O at the top of the band goes from O, W to W, O and
// back to O, W through RaiseOwned, and so counts as not reordered. A refused insert_after also
// gives false.
bool ChangeZOrder(Window* w, HWND insert_after) {
    auto& siblings = w->parent->children;
    auto position = std::find(siblings.begin(), siblings.end(), w) - siblings.begin();
    Window* after = nullptr;
    ZPlace place = ZPlace::kTop;
    bool top_level = IsTopLevel(w);
    // The style bit has to change before LinkInto runs, since LinkInto picks the band from it. The
    // place stays kTop, so the window lands at the top of its new band.
    if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
        if (top_level) {
            if (insert_after == HWND_TOPMOST) {
                w->ex_style |= WS_EX_TOPMOST;
            } else {
                w->ex_style &= ~WS_EX_TOPMOST;
            }
        }
    } else if (insert_after == HWND_BOTTOM) {
        place = ZPlace::kBottom;
    } else if (insert_after != HWND_TOP) {
        after = FindWindowObject(insert_after);
        // Checked before Unlink, so that a stale handle, a window with another parent or the
        // window itself leaves the order untouched.
        if (!after || after->parent != w->parent || after == w) {
            return false;
        }
        place = ZPlace::kAfter;
    }
    Unlink(w);
    LinkInto(w->parent, w, place, after);
    if (top_level && place == ZPlace::kTop) {
        RaiseOwned(w);
    }
    return (std::find(siblings.begin(), siblings.end(), w) - siblings.begin()) != position;
}

}  // namespace

// Sets the geometry directly, without position messages, repainting or a change to normal_rect.
// The handler receives the window rectangle in rects[0] and turns it into the client rectangle in
// place; while it runs, window_rect is already the new one but client_rect is still the old one.
void SetWindowRects(Window* w, const RECT& window_rect) {
    w->window_rect = window_rect;
    RECT rects[3] = {window_rect, {}, {}};
    SendMessageW(w->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(rects));
    w->client_rect = rects[0];
}

// ApplyMinMax changes the style first, so SetWindowPosInternal already sees the new state and
// leaves normal_rect alone when minimising or maximising. No show flag is passed, so visibility
// stays as it is.
void SetMinMaxState(Window* w, int command) {
    RECT r = ApplyMinMax(w, command);
    SetWindowPosInternal(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_STATECHANGED);
}

// Every position, size, order and visibility change made through the calls below ends here, except
// for a child shown or hidden inside a hidden parent. The steps run in a fixed order: settle the
// flags, ask the window, compute and store the rectangles, reorder, switch visibility, repaint,
// activate, and report the result. FALSE means that a handler destroyed the window before its new
// rectangles were stored; if it dies later the answer is TRUE.
BOOL SetWindowPosInternal(Window* w, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    CallScope scope;
    HWND hwnd = w->handle;
    bool top_level = IsTopLevel(w);
    bool was_visible = (w->style & WS_VISIBLE) != 0;

    // Normalise the flags as Windows does before anyone sees them.
    if (!(flags & SWP_NOSIZE) && cx == w->window_rect.right - w->window_rect.left &&
        cy == w->window_rect.bottom - w->window_rect.top) {
        // A WM_WINDOWPOSCHANGING handler that wants another size after this must clear the flag as
        // well as set cx and cy, because the size is read only when SWP_NOSIZE is absent.
        flags |= SWP_NOSIZE;
    }
    if (!(flags & SWP_NOMOVE) && x == w->window_rect.left && y == w->window_rect.top) {
        flags |= SWP_NOMOVE;
    }
    // Drops requests that would change nothing, so that a show or hide flag that remains stands
    // for a real transition. A hidden window that stays hidden has nothing to repaint.
    if (was_visible) {
        flags &= ~SWP_SHOWWINDOW;
    } else {
        if (!(flags & SWP_SHOWWINDOW)) {
            flags |= SWP_NOREDRAW;
        }
        flags &= ~SWP_HIDEWINDOW;
    }
    if (insert_after == hwnd) {
        flags |= SWP_NOZORDER;
    }
    // Children are not activated from here and have no topmost band, so both topmost requests
    // simply mean the top.
    if (!top_level) {
        flags |= SWP_NOACTIVATE;
        if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
            insert_after = HWND_TOP;
        }
    } else if (w == ActiveWindow()) {
        flags |= SWP_NOACTIVATE;
    }

    // Negative sizes become zero. The same clamp is applied again further down, because the
    // handler may write its own values into pos.
    WINDOWPOS pos{hwnd, insert_after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (w->dead) {
            return FALSE;
        }
    }
    // From here on the flags and values in pos count, not the arguments, since the handler may
    // have edited them.
    flags = pos.flags;

    const RECT old_window = w->window_rect;
    const RECT old_client = w->client_rect;
    RECT new_window = old_window;
    // The move shifts all four edges and so keeps the size; the size is then measured from the new
    // left and top. That order makes a move, a resize and both together work alike.
    if (!(flags & SWP_NOMOVE)) {
        OffsetRect(&new_window, pos.x - old_window.left, pos.y - old_window.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        new_window.right = new_window.left + std::max(pos.cx, 0);
        new_window.bottom = new_window.top + std::max(pos.cy, 0);
    }
    bool sized = (new_window.right - new_window.left) != (old_window.right - old_window.left) ||
                 (new_window.bottom - new_window.top) != (old_window.bottom - old_window.top);
    bool moved = new_window.left != old_window.left || new_window.top != old_window.top;

    RECT new_client = old_client;
    // The handler gets the new window rectangle in rgrc[0] and leaves the new client rectangle
    // there; the other two entries describe the old state. The window's stored rectangles are
    // still the old ones during this message.
    if (sized || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params;
        params.rgrc[0] = new_window;
        params.rgrc[1] = old_window;
        params.rgrc[2] = old_client;
        params.lppos = &pos;
        SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (w->dead) {
            return FALSE;
        }
        new_client = params.rgrc[0];
    } else {
        // With the same size and frame the client area just travels along: a window moved from x
        // 20 to x 25 has its client area shifted by 5.
        OffsetRect(&new_client, new_window.left - old_window.left, new_window.top - old_window.top);
    }
    w->window_rect = new_window;
    w->client_rect = new_client;
    // The restore rectangle follows ordinary moves, but must survive while the window is minimised
    // or maximised.
    if (!IsMinMax(w)) {
        w->normal_rect = new_window;
    }

    bool reordered = false;
    if (!(flags & SWP_NOZORDER)) {
        reordered = ChangeZOrder(w, pos.hwndInsertAfter);
    }
    if (flags & SWP_SHOWWINDOW) {
        w->style |= WS_VISIBLE;
    } else if (flags & SWP_HIDEWINDOW) {
        w->style &= ~WS_VISIBLE;
    }
    bool now_visible = (w->style & WS_VISIBLE) != 0;
    bool client_sized =
        (new_client.right - new_client.left) != (old_client.right - old_client.left) ||
        (new_client.bottom - new_client.top) != (old_client.bottom - old_client.top);

    // Repaint what changed. A top-level keeps its pixels when it only moves: they live on its
    // own surface.
    if (top_level && (sized || (flags & SWP_FRAMECHANGED))) {
        DropSurface(w);
    }
    // A top-level that only moves is left out here, while a child that moves counts as changed.
    bool changed = sized || (moved && !top_level) || reordered || (flags & SWP_FRAMECHANGED);
    if (!(flags & SWP_NOREDRAW)) {
        // The parent repaints the old rectangle, as window_rect already holds the new one. A frame
        // change alone uncovers nothing of the parent.
        if (was_visible && !top_level && (!now_visible || moved || sized || reordered)) {
            ExposeArea(w->parent, old_window);
        }
        if (now_visible && (changed || (flags & SWP_SHOWWINDOW))) {
            InvalidateWindow(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    } else if (now_visible && top_level && (sized || (flags & SWP_FRAMECHANGED))) {
        // SWP_NOREDRAW cannot be honoured here: the surface was dropped above, and the old pixels
        // went with it.
        InvalidateWindow(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    if (top_level) {
        if (flags & SWP_SHOWWINDOW) {
            NotifyShown(w);
        } else if (flags & SWP_HIDEWINDOW) {
            NotifyHidden(w);
        }
        if (moved || sized) {
            NotifyMoved(w);
        }
    }

    // A plain move or resize with SWP_NOZORDER does not activate; showing the window or asking for
    // a z-order change does.
    if (now_visible && top_level && !(flags & SWP_NOACTIVATE) &&
        ((flags & SWP_SHOWWINDOW) || !(flags & SWP_NOZORDER))) {
        Activate(w, WA_ACTIVE);
        if (w->dead) {
            return TRUE;
        }
    }

    // Reports what was really stored. A caller that passes 0, 0 as the size along with SWP_NOSIZE
    // for a 60 by 70 window still gets 60 and 70 in WM_WINDOWPOSCHANGED.
    pos.x = new_window.left;
    pos.y = new_window.top;
    pos.cx = new_window.right - new_window.left;
    pos.cy = new_window.bottom - new_window.top;
    pos.flags = flags & ~SWP_STATECHANGED;
    // Judged by the client area rather than the window, because a frame change can resize or shift
    // the client area while the window rectangle stays the same.
    if (!client_sized) {
        pos.flags |= SWP_NOCLIENTSIZE;
    }
    if (new_client.left == old_client.left && new_client.top == old_client.top) {
        pos.flags |= SWP_NOCLIENTMOVE;
    }
    if (flags & SWP_STATECHANGED) {
        pos.flags &= ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);  // WM_SIZE tells the new state
    }
    SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->dead) {
        return TRUE;
    }

    // Runs last, when the window is already hidden and has been told so.
    if (flags & SWP_HIDEWINDOW) {
        MoveFocusFrom(w);
    }
    return TRUE;
}

}  // namespace win::detail

using namespace win::detail;

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return FALSE;
    }
    // The desktop has a valid handle, so it needs its own refusal and error code.
    if (w == Desktop()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return SetWindowPosInternal(w, insert_after, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Turns the command into SWP flags and a target rectangle, then makes one SetWindowPosInternal
// call. The result is whether the window was visible before, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = GetWindowObject(hwnd);
    if (!w || w == Desktop()) {
        return FALSE;
    }
    // Keeps w readable for the check of w->dead after WM_SHOWWINDOW.
    CallScope scope;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    bool child = (w->style & WS_CHILD) != 0;
    bool show = true;
    UINT swp = 0;
    RECT target = w->window_rect;

    switch (command) {
        case SW_HIDE:
            // Hiding a hidden window ends here without a single message, as SW_SHOW does for a
            // visible one.
            if (!was_visible) {
                return FALSE;
            }
            show = false;
            swp |= SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (child) {
                swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
        case SW_FORCEMINIMIZE:
            // These commands differ from SW_SHOWMINIMIZED only in not activating the window.
            swp |= SWP_NOACTIVATE;
            [[fallthrough]];
        case SW_SHOWMINIMIZED:
            swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
            if (w->style & WS_MINIMIZE) {
                swp |= SWP_NOSIZE | SWP_NOMOVE;
            } else {
                // The style changes here already, so a WM_SHOWWINDOW handler further down sees the
                // new state bits before the rectangle has followed.
                target = ApplyMinMax(w, command);
                swp |= SWP_STATECHANGED;
            }
            break;
        case SW_SHOWMAXIMIZED:
            swp |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
            if (w->style & WS_MAXIMIZE) {
                swp |= SWP_NOSIZE | SWP_NOMOVE;
            } else {
                target = ApplyMinMax(w, command);
                swp |= SWP_STATECHANGED;
            }
            break;
        // Unlike SW_SHOW this does not stop at a visible window: a visible top-level is still
        // raised, without being activated.
        case SW_SHOWNA:
            swp |= SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (child) {
                swp |= SWP_NOZORDER;
            }
            break;
        case SW_SHOW:
            if (was_visible) {
                return TRUE;
            }
            swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (child) {
                swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        case SW_SHOWNOACTIVATE:
            swp |= SWP_NOACTIVATE;
            [[fallthrough]];
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            swp |= SWP_SHOWWINDOW;
            if (IsMinMax(w)) {
                target = ApplyMinMax(w, SW_RESTORE);
                swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
            } else {
                swp |= SWP_NOSIZE | SWP_NOMOVE;
            }
            if (child) {
                swp |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return was_visible;
    }

    // Sent only when visibility flips, and before WS_VISIBLE changes. Minimising a visible window
    // therefore sends no WM_SHOWWINDOW.
    if (show != was_visible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show, 0);
        if (w->dead) {
            return was_visible;
        }
    }
    // Inside a hidden parent only the style changes, unless the state does.
    if (child && !IsReallyVisible(w->parent) && !(swp & SWP_STATECHANGED)) {
        // Commands without SWP_STATECHANGED keep the rectangle, so skipping the position call
        // loses no move. The focus must be moved here because SetWindowPosInternal, which
        // otherwise does it, is not reached.
        if (show) {
            w->style |= WS_VISIBLE;
        } else {
            w->style &= ~WS_VISIBLE;
            MoveFocusFrom(w);
        }
        return was_visible;
    }
    SetWindowPosInternal(w, HWND_TOP, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, swp);
    return was_visible;
}

// Leaves out SWP_NOACTIVATE and SWP_NOZORDER, so a visible top-level that is not yet active is
// activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    Window* w = GetWindowObject(hwnd);
    if (!w || !placement) {
        return FALSE;
    }
    placement->flags = 0;
    if (w->style & WS_MINIMIZE) {
        placement->showCmd = SW_SHOWMINIMIZED;
    } else if (w->style & WS_MAXIMIZE) {
        placement->showCmd = SW_SHOWMAXIMIZED;
    } else {
        placement->showCmd = SW_SHOWNORMAL;
    }
    placement->ptMinPosition = w->min_position;
    placement->ptMaxPosition = w->max_position;
    // window_rect is the one to trust in the normal state, since SetWindowRects does not update
    // normal_rect.
    RECT normal = IsMinMax(w) ? w->normal_rect : w->window_rect;
    // The placement of a top-level counts from the work area's corner. With a work area starting
    // at 0, 40, a window at 100, 90 is reported at 100, 50; SetWindowPlacement adds the corner
    // back.
    if (IsTopLevel(w)) {
        RECT work = gdi::GetWorkArea();
        OffsetRect(&normal, -work.left, -work.top);
    }
    placement->rcNormalPosition = normal;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    Window* w = GetWindowObject(hwnd);
    // A bad handle has already set its own error in GetWindowObject, so only a null placement sets
    // one here.
    if (!w || !placement) {
        if (w) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    // Without this scope the one inside SetWindowPosInternal could be the outermost, and a window
    // destroyed there would be freed before w->dead is read.
    CallScope scope;
    RECT normal = placement->rcNormalPosition;
    if (IsTopLevel(w)) {
        RECT work = gdi::GetWorkArea();
        OffsetRect(&normal, work.left, work.top);
    }
    if (placement->flags & WPF_SETMINPOSITION) {
        w->min_position = placement->ptMinPosition;
    }
    w->max_position = placement->ptMaxPosition;
    // A minimised or maximised window only gets a new place to return to. The window itself moves
    // when the show command below restores it.
    if (IsMinMax(w)) {
        w->normal_rect = normal;
    } else {
        SetWindowPosInternal(w, nullptr, normal.left, normal.top, normal.right - normal.left,
                             normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (w->dead) {
            return FALSE;
        }
        w->normal_rect = normal;
    }
    // Comes last so that a restore uses the new normal_rect: a minimised window given
    // SW_SHOWNORMAL goes straight to the rectangle from the placement.
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}
