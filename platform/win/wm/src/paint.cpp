// Update regions, WM_NCPAINT, WM_ERASEBKGND and WM_PAINT, and the window DCs.
//
// The update region is a real region (client coordinates); the frame is tracked as one flag
// (its whole non-client area is repainted when any of it is invalid).

#include "win/paint.h"
#include "base/error.h"
#include "internal.h"
#include "win/gdi_objects.h"
#include "win/message_queue.h"
#include "win/rect.h"
#include "win/window.h"
#include "window_dc.h"

namespace win::detail {
namespace {

// Client area at its own origin. Both rectangles of a window are kept in one outer coordinate
// system, so a client_rect of {13, 33, 113, 83} gives {0, 0, 100, 50}.
RECT ClientArea(const Window* w) {
    return RECT{0, 0, w->client_rect.right - w->client_rect.left,
                w->client_rect.bottom - w->client_rect.top};
}

bool HasFrame(const Window* w) {
    return w->client_rect != w->window_rect;
}

// Painting is off for a window whose redraw is off or that sits inside one.
bool RedrawOff(const Window* w) {
    for (; w; w = w->parent) {
        if (w->redraw_off) {
            return true;
        }
    }
    return false;
}

// A hidden window still counts when its painting is redirected, which is how SnapshotWindow gets
// one painted. Redraw being off wins over both.
bool Paintable(const Window* w) {
    return (IsReallyVisible(w) || IsRedirected(w)) && !RedrawOff(w);
}

// area: client coordinates of w; null for the whole window.
void UpdateRegion(Window* w, HRGN area, UINT flags) {
    // Nothing is remembered for later here: an area invalidated while the window cannot paint is
    // dropped, along with the walk into its children, and has to be invalidated again once
    // painting is back on.
    if (!Paintable(w)) {
        return;
    }
    RECT client = ClientArea(w);
    HRGN part = CreateRectRgnIndirect(&client);
    if (area) {
        CombineRgn(part, part, area, RGN_AND);
    }
    RECT box;
    bool empty = GetRgnBox(part, &box) == NULLREGION;
    if (flags & RDW_INVALIDATE) {
        if (!empty) {
            // update_region stays null while nothing is invalid. NeedsPaint tests only the
            // pointer, so an empty region must not be left in it.
            if (!w->update_region) {
                w->update_region = CreateRectRgn(0, 0, 0, 0);
            }
            CombineRgn(w->update_region, w->update_region, part, RGN_OR);
            // One flag serves the whole region: a single invalidation with RDW_ERASE makes areas
            // collected earlier without it get erased too.
            if (flags & RDW_ERASE) {
                w->erase_pending = true;
            }
        }
        // Kept outside the empty test, because an area that touches only the frame of a child
        // leaves its client part empty.
        if ((flags & RDW_FRAME) && HasFrame(w)) {
            w->frame_pending = true;
        }
        if (flags & RDW_INTERNALPAINT) {
            w->internal_paint = true;
        }
    } else if (flags & RDW_VALIDATE) {
        if (w->update_region) {
            CombineRgn(w->update_region, w->update_region, part, RGN_DIFF);
            if (GetRgnBox(w->update_region, &box) == NULLREGION) {
                DeleteObject(w->update_region);
                w->update_region = nullptr;
                w->erase_pending = false;
            }
        }
        if (flags & RDW_NOERASE) {
            w->erase_pending = false;
        }
        if (flags & RDW_NOFRAME) {
            w->frame_pending = false;
        }
        if (flags & RDW_NOINTERNALPAINT) {
            w->internal_paint = false;
        }
    }
    // RDW_NOCHILDREN wins over RDW_ALLCHILDREN. With neither, the children follow only if the
    // parent lacks WS_CLIPCHILDREN and so may draw over them.
    bool children =
        !(flags & RDW_NOCHILDREN) && ((flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN));
    if (children) {
        // The children see the part of the area over them, in their own client coordinates.
        HRGN whole = area ? nullptr : CreateRectRgnIndirect(&client);
        // source either borrows the caller's area or is the region made here; only the latter is
        // deleted after the loop.
        HRGN source = area ? area : whole;
        for (Window* child : w->children) {
            if (!(child->style & WS_VISIBLE)) {
                continue;
            }
            HRGN over = CreateRectRgnIndirect(&child->window_rect);
            if (CombineRgn(over, over, source, RGN_AND) != NULLREGION) {
                UINT child_flags = flags;
                if (!(flags & RDW_ALLCHILDREN)) {
                    child_flags |= RDW_FRAME;  // the frame lies inside the area too
                }
                // A child's rectangles are in the client coordinates of its parent. For a
                // frameless child at (50, 50), the area {60, 60, 70, 70} becomes {10, 10, 20, 20}.
                // Parts over a child's frame fall outside its client area and are cut off in the
                // recursive call.
                OffsetRgn(over, -child->client_rect.left, -child->client_rect.top);
                UpdateRegion(child, over, child_flags);
            }
            DeleteObject(over);
        }
        if (whole) {
            DeleteObject(whole);
        }
    }
    DeleteObject(part);
}

void SendNcPaint(Window* w) {
    if (!w->frame_pending) {
        return;
    }
    // Cleared before the send, so a frame invalidated by the handler stays pending and a nested
    // call does not send the message again.
    w->frame_pending = false;
    SendMessageW(w->handle, WM_NCPAINT, 1, 0);
}

// Sends WM_ERASEBKGND for the update region; answers whether it was erased.
bool SendEraseBackground(Window* w) {
    if (!w->erase_pending) {
        return true;
    }
    w->erase_pending = false;
    WindowDCRequest request;
    request.area = w->update_region;
    HDC hdc = MakeWindowDC(w, request);
    if (!hdc) {
        return false;
    }
    HWND hwnd = w->handle;
    bool erased = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
    // The handler may have destroyed the window, so it is looked up again by its handle instead of
    // using w.
    ReleaseWindowDC(FindWindowObject(hwnd), hdc, nullptr);
    return erased;
}

// top is true only for the window the walk starts from. w is read after messages were sent, so
// callers open a CallScope first, as RedrawWindow does.
void PaintNow(Window* w, UINT flags, bool top) {
    HWND hwnd = w->handle;
    if (!Paintable(w)) {
        return;
    }
    if (flags & RDW_UPDATENOW) {
        // Sent directly, not through the queue. BeginPaint in the handler then sends the frame and
        // erase messages, so they are not sent here.
        if (NeedsPaint(w)) {
            SendMessageW(hwnd, WM_PAINT, 0, 0);
        }
    } else if (flags & RDW_ERASENOW) {
        SendNcPaint(w);
        if (!w->dead) {
            SendEraseBackground(w);
        }
    }
    if (w->dead || (flags & RDW_NOCHILDREN) ||
        (!top && !(flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN))) {
        return;
    }
    // Handlers can destroy windows or change the child list, so the walk goes over a copy of the
    // handles and skips those no longer found.
    std::vector<HWND> children;
    for (Window* child : w->children) {
        children.push_back(child->handle);
    }
    for (HWND handle : children) {
        if (Window* child = FindWindowObject(handle)) {
            PaintNow(child, flags, false);
        }
    }
}

std::vector<Window*> TargetsOf(HWND hwnd) {
    if (!hwnd) {
        std::vector<Window*> all(Desktop()->children.begin(), Desktop()->children.end());
        return all;
    }
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return {};
    }
    if (w == Desktop()) {
        return std::vector<Window*>(w->children.begin(), w->children.end());
    }
    return {w};
}

// Depth first, a window before its children and a whole subtree before the next sibling. A hidden
// or redraw-off window hides its subtree from the search.
Window* FindPaint(Window* w) {
    if (!(w->style & WS_VISIBLE) || w->redraw_off) {
        return nullptr;
    }
    if (NeedsPaint(w)) {
        return w;
    }
    for (Window* child : w->children) {
        if (Window* found = FindPaint(child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void InvalidateWindow(Window* w, const RECT* client_area, UINT flags) {
    HRGN area = client_area ? CreateRectRgnIndirect(client_area) : nullptr;
    UpdateRegion(w, area, flags);
    if (area) {
        DeleteObject(area);
    }
}

void ExposeArea(Window* parent, const RECT& area) {
    if (!parent || parent == Desktop()) {
        return;
    }
    InvalidateWindow(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// erase_pending is not asked for, since it is set only together with a non-empty update region.
bool NeedsPaint(const Window* w) {
    return w->update_region || w->internal_paint || w->frame_pending;
}

Window* NextWindowToPaint(Window* root) {
    if (root) {
        // FindPaint looks only downwards, so the ancestors of root are checked here.
        return IsReallyVisible(root) && !RedrawOff(root) ? FindPaint(root) : nullptr;
    }
    for (Window* top : Desktop()->children) {
        if (Window* found = FindPaint(top)) {
            return found;
        }
    }
    return nullptr;
}

void ReleasePaintState(Window* w) {
    if (w->update_region) {
        DeleteObject(w->update_region);
        w->update_region = nullptr;
    }
    w->erase_pending = w->frame_pending = w->internal_paint = false;
}

}  // namespace win::detail

using namespace win::detail;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = GetWindowObject(hwnd);
    if (!w || !ps) {
        return nullptr;
    }
    CallScope scope;
    // The order matters: the frame comes first, then the erase, which needs update_region still in
    // place because it is the area of the erase DC.
    SendNcPaint(w);
    if (w->dead) {
        return nullptr;
    }
    bool erased = SendEraseBackground(w);
    if (w->dead) {
        return nullptr;
    }
    // From here the window counts as valid. Whatever is invalidated while the handler draws
    // collects in a new region and leads to another WM_PAINT.
    HRGN region = w->update_region;
    w->update_region = nullptr;
    w->internal_paint = false;
    *ps = PAINTSTRUCT{};
    ps->fErase = erased ? FALSE : TRUE;
    if (region) {
        // The bounding box only: areas {10, 10, 20, 20} and {50, 60, 70, 80} give {10, 10, 70,
        // 80}. With no region it stays all zero.
        GetRgnBox(region, &ps->rcPaint);
    }
    WindowDCRequest request;
    // A request without an area is what GetDC uses for the full client area, so a paint with
    // nothing invalid passes an empty region instead.
    HRGN nothing = region ? nullptr : CreateRectRgn(0, 0, 0, 0);
    request.area = region ? region : nothing;
    ps->hdc = MakeWindowDC(w, request);
    if (region) {
        DeleteObject(region);
    }
    if (nothing) {
        DeleteObject(nothing);
    }
    w->painting = true;
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) {
        return FALSE;
    }
    Window* w = FindWindowObject(hwnd);
    if (w) {
        w->painting = false;
        RECT area = ps->rcPaint;
        // From client to window coordinates: with the client area 3 right of and 23 below the
        // window corner, {10, 10, 20, 20} becomes {13, 33, 23, 43}.
        OffsetRect(&area, w->client_rect.left - w->window_rect.left,
                   w->client_rect.top - w->window_rect.top);
        ReleaseWindowDC(w, ps->hdc, &area);
    } else {
        ReleaseWindowDC(nullptr, ps->hdc, nullptr);
    }
    return TRUE;
}

// A region wins over rect when both are given. All targets are marked before the first one is
// painted, and marking sends no messages, so the window pointers hold through the first loop; the
// second, where handlers run, goes by handle.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    std::vector<Window*> targets = TargetsOf(hwnd);
    if (hwnd && targets.empty()) {
        return FALSE;
    }
    CallScope scope;
    std::vector<HWND> handles;
    for (Window* w : targets) {
        handles.push_back(w->handle);
        if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) {
            HRGN area = nullptr;
            if (region) {
                area = CreateRectRgn(0, 0, 0, 0);
                CombineRgn(area, region, nullptr, RGN_COPY);
            } else if (rect) {
                area = CreateRectRgnIndirect(rect);
            }
            UpdateRegion(w, area, flags);
            if (area) {
                DeleteObject(area);
            }
        }
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        for (HWND handle : handles) {
            if (Window* w = FindWindowObject(handle)) {
                PaintNow(w, flags, true);
            }
        }
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region) {
        return InvalidateRect(hwnd, nullptr, erase);
    }
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// Takes away only update area. A pending frame or internal paint stays, so the window can still be
// due for WM_PAINT afterwards.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return FALSE;
    }
    RECT box{};
    if (w->update_region) {
        GetRgnBox(w->update_region, &box);
    }
    if (rect) {
        *rect = box;
    }
    // The box was taken before this, since the handlers may change the region. Erasing does not
    // validate, so the WM_PAINT stays due.
    if (erase && w->update_region) {
        CallScope scope;
        SendNcPaint(w);
        if (!w->dead) {
            SendEraseBackground(w);
        }
    }
    return IsRectEmpty(&box) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!GetWindowObject(hwnd)) {
        return FALSE;
    }
    // Without RDW_INVALIDATE only windows that already need it get a WM_PAINT.
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        return ScreenDC();
    }
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    return MakeWindowDC(w, WindowDCRequest{});
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) {
        return ScreenDC();
    }
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    WindowDCRequest request;
    request.whole_window = true;
    return MakeWindowDC(w, request);
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    if (!hwnd) {
        return ScreenDC();
    }
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    WindowDCRequest request;
    request.whole_window = (flags & DCX_WINDOW) != 0;
    request.clip_children = (flags & DCX_CLIPCHILDREN) != 0;
    request.use_style = (flags & DCX_USESTYLE) != 0;
    HRGN area = nullptr;
    // DCX_INTERSECTRGN wins if both flags are set. Without either flag clip is ignored.
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        if (flags & DCX_INTERSECTRGN) {
            area = CreateRectRgn(0, 0, 0, 0);
            CombineRgn(area, clip, nullptr, RGN_COPY);
        } else {
            // A request can only name the area to keep, so an exclusion becomes everything minus
            // clip: in a 100 by 50 area, clip {0, 0, 100, 20} leaves {0, 20, 100, 50}.
            RECT all = request.whole_window ? RECT{0, 0, w->window_rect.right - w->window_rect.left,
                                                   w->window_rect.bottom - w->window_rect.top}
                                            : ClientArea(w);
            area = CreateRectRgnIndirect(&all);
            CombineRgn(area, area, clip, RGN_DIFF);
        }
        request.area = area;
    }
    HDC hdc = MakeWindowDC(w, request);
    if (area) {
        DeleteObject(area);
    }
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) {
        return 0;
    }
    ReleaseWindowDC(FindWindowObject(hwnd), hdc, nullptr);
    return 1;
}
