// The surfaces windows paint into, and the DCs made on them: one surface per top-level window
// (window coordinates), a child painting into its top-level's through a clipped DC.

#include <map>
#include <vector>

#include "internal.h"
#include "win/dc.h"
#include "win/display.h"
#include "win/gdi_objects.h"
#include "win/rect.h"
#include "win/styles.h"
#include "win/surface_dc.h"
#include "window_dc.h"

namespace win::detail {
namespace {

struct SurfaceState {
    // Borrowed pointers: erasing or replacing an entry destroys no surface. An entry here takes
    // precedence over the root window's own surface in SurfaceFor.
    std::map<const Window*, cairo_surface_t*> redirects;
    cairo_surface_t* screen = nullptr;
};

SurfaceState& State() {
    static SurfaceState state;
    return state;
}

// The window whose surface w paints into: a redirected ancestor, or the top-level.
Window* PaintRoot(Window* w) {
    // The walk starts at w itself, so with nested redirects the nearest one wins. The desktop ends
    // the walk without being looked up.
    auto& redirects = State().redirects;
    if (!redirects.empty()) {
        for (Window* at = w; at && at != Desktop(); at = at->parent) {
            if (redirects.count(at)) {
                return at;
            }
        }
    }
    return TopLevelOf(w);
}

cairo_surface_t* ScreenSurface() {
    auto& state = State();
    // Created on first use, with the size the screen has then. If creation fails the pointer stays
    // null and the next call tries again.
    if (!state.screen) {
        RECT screen = gdi::GetScreenRect();
        state.screen =
            gdi::CreateWindowSurface(screen.right - screen.left, screen.bottom - screen.top);
    }
    return state.screen;
}

}  // namespace

// Stores where w's top-left corner lies on the surface and returns the surface, still owned by the
// root or the redirect. With the root at (100, 50) on screen and w at (130, 90), the origin is
// (30, 40).
cairo_surface_t* SurfaceFor(Window* w, POINT* window_origin) {
    Window* root = PaintRoot(w);
    RECT root_rect = WindowRectOnScreen(root);
    RECT rect = WindowRectOnScreen(w);
    *window_origin = POINT{rect.left - root_rect.left, rect.top - root_rect.top};
    auto& redirects = State().redirects;
    // Checked before root->surface, so a redirected window gets no surface of its own allocated
    // here.
    if (auto found = redirects.find(root); found != redirects.end()) {
        return found->second;
    }
    // Created on demand at the root's full window size, frame included. After DropSurface the next
    // call comes through here and picks up the current size.
    if (!root->surface) {
        root->surface = gdi::CreateWindowSurface(root_rect.right - root_rect.left,
                                                 root_rect.bottom - root_rect.top);
    }
    return root->surface;
}

// Clearing the pointer makes a second call harmless and lets SurfaceFor create a new surface
// later.
void DropSurface(Window* top) {
    if (top->surface) {
        cairo_surface_destroy(top->surface);
        top->surface = nullptr;
    }
}

// A null surface ends the redirection; a second call for the same root replaces the first surface.
void RedirectPainting(Window* root, cairo_surface_t* surface) {
    if (surface) {
        State().redirects[root] = surface;
    } else {
        State().redirects.erase(root);
    }
}

bool IsRedirected(const Window* w) {
    auto& redirects = State().redirects;
    for (const Window* at = w; at && !redirects.empty(); at = at->parent) {
        if (redirects.count(at)) {
            return true;
        }
    }
    return false;
}

// Returns the part of w that its ancestors leave visible, in surface coordinates, and stores where
// the DC's (0, 0) falls on the surface. Siblings and children are not considered here;
// ExcludeCovering takes them out.
RECT VisibleRectOnSurface(Window* w, bool whole_window, POINT* origin_on_surface) {
    POINT window_origin;
    SurfaceFor(w, &window_origin);
    Window* root = PaintRoot(w);
    RECT root_rect = WindowRectOnScreen(root);
    RECT visible = whole_window ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
    if (whole_window) {
        *origin_on_surface = window_origin;
    } else {
        RECT client = ClientRectOnScreen(w);
        *origin_on_surface = POINT{client.left - root_rect.left, client.top - root_rect.top};
    }
    // Clips to the client area of each ancestor up to the root. With the root at x = 100, w
    // spanning 130 to 230 and its parent's client area ending at 200, 130 to 200 remains, which
    // the final shift turns into 30 to 100.
    for (Window* at = w; at != root; at = at->parent) {
        RECT parent_client = ClientRectOnScreen(at->parent);
        IntersectRect(&visible, &visible, &parent_client);
    }
    RECT root_window = root_rect;
    IntersectRect(&visible, &visible, &root_window);
    OffsetRect(&visible, -root_rect.left, -root_rect.top);
    return visible;
}

// The union of many rectangles, merged pairwise so that no region operation works on a region
// much larger than its result (one rectangle at a time would cost the square of the count).
HRGN UnionOfRects(const std::vector<RECT>& rects) {
    std::vector<HRGN> level;
    level.reserve(rects.size());
    for (const RECT& r : rects) {
        level.push_back(CreateRectRgnIndirect(&r));
    }
    while (level.size() > 1) {
        std::vector<HRGN> next;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            // The left region of the pair receives the union and moves on to the next level, so
            // the right one can be deleted at once.
            CombineRgn(level[i], level[i], level[i + 1], RGN_OR);
            DeleteObject(level[i + 1]);
            next.push_back(level[i]);
        }
        // With an odd count the last region has no partner and passes to the next level unmerged.
        if (level.size() % 2) {
            next.push_back(level.back());
        }
        level.swap(next);
    }
    return level.empty() ? nullptr : level.front();
}

// Removes from a clip region (coordinates of the DC's origin) the children of w (when asked)
// and, for w and its ancestors with WS_CLIPSIBLINGS, the visible siblings above them.
void ExcludeCovering(Window* w, HRGN clip, POINT dc_origin_on_screen, bool clip_children) {
    RECT bounds;
    // The bounding box serves twice: an empty clip ends the work here, and windows that miss the
    // box are dropped below before a region is made for them.
    if (GetRgnBox(clip, &bounds) == NULLREGION) {
        return;
    }
    std::vector<RECT> covering;
    auto add = [&](const Window* other) {
        RECT r = WindowRectOnScreen(other);
        OffsetRect(&r, -dc_origin_on_screen.x, -dc_origin_on_screen.y);
        RECT overlap;
        if (IntersectRect(&overlap, &r, &bounds)) {
            covering.push_back(overlap);
        }
    };
    if (clip_children) {
        for (Window* child : w->children) {
            if (child->style & WS_VISIBLE) {
                add(child);
            }
        }
    }
    Window* root = PaintRoot(w);
    // Stops before the root, because the root's siblings do not paint into this surface. The style
    // is tested at each level, so an ancestor without WS_CLIPSIBLINGS skips its own siblings but
    // not those further up.
    for (Window* at = w; at != root && at->parent; at = at->parent) {
        if (!(at->style & WS_CLIPSIBLINGS)) {
            continue;
        }
        for (Window* sibling : at->parent->children) {
            if (sibling == at) {
                break;  // only the ones above
            }
            if (sibling->style & WS_VISIBLE) {
                add(sibling);
            }
        }
    }
    if (HRGN cut = UnionOfRects(covering)) {
        CombineRgn(clip, clip, cut, RGN_DIFF);
        DeleteObject(cut);
    }
}

// Builds a DC whose (0, 0) is the corner of the window or of its client area, then narrows its
// clip step by step. request.area is in those DC coordinates, while visible and origin are in
// surface coordinates, hence the shifts in both directions. The caller gets null if no DC can be
// made.
HDC MakeWindowDC(Window* w, const WindowDCRequest& request) {
    static cairo_surface_t* empty = gdi::CreateWindowSurface(1, 1);
    POINT origin;
    RECT visible = VisibleRectOnSurface(w, request.whole_window, &origin);
    POINT window_origin;
    cairo_surface_t* surface = SurfaceFor(w, &window_origin);
    HDC hdc;
    // Without a surface the caller still gets a usable DC, on a shared 1x1 surface with empty
    // bounds, so its drawing has no effect.
    if (!surface) {
        hdc = gdi::CreateSurfaceDC(empty, POINT{0, 0}, RECT{});
    } else {
        RECT bounds = visible;
        // The bounds are in surface coordinates: with origin (30, 40), an area box from (0, 0) to
        // (10, 10) becomes (30, 40) to (40, 50).
        if (request.area) {
            RECT box;
            GetRgnBox(request.area, &box);
            OffsetRect(&box, origin.x, origin.y);
            IntersectRect(&bounds, &bounds, &box);
        }
        hdc = gdi::CreateSurfaceDC(surface, origin, bounds);
    }
    if (!hdc) {
        return nullptr;
    }
    gdi::SetDCWindow(hdc, w->handle);
    RECT dc_rect = request.whole_window ? WindowRectOnScreen(w) : ClientRectOnScreen(w);
    POINT dc_origin_on_screen{dc_rect.left, dc_rect.top};
    bool clip_children =
        request.clip_children || (request.use_style && (w->style & WS_CLIPCHILDREN));
    if (surface) {
        HRGN clip = CreateRectRgn(visible.left - origin.x, visible.top - origin.y,
                                  visible.right - origin.x, visible.bottom - origin.y);
        if (request.area) {
            CombineRgn(clip, clip, request.area, RGN_AND);
        }
        // Leaves the frame alone paintable. The client rectangle is moved to the window's corner,
        // which is the DC's origin when the whole window is asked for.
        if (request.whole_window && request.exclude_client) {
            RECT client = ClientRectOnScreen(w);
            OffsetRect(&client, -dc_origin_on_screen.x, -dc_origin_on_screen.y);
            HRGN cut = CreateRectRgnIndirect(&client);
            CombineRgn(clip, clip, cut, RGN_DIFF);
            DeleteObject(cut);
        }
        ExcludeCovering(w, clip, dc_origin_on_screen, clip_children);
        SelectClipRgn(hdc, clip);
        // The DC keeps its own copy of a selected clip region, so this one is deleted here.
        DeleteObject(clip);
    }
    return hdc;
}

void ReleaseWindowDC(Window* w, HDC hdc, const RECT* damaged_window_area) {
    // Done before the early return, so the DC is also freed when the window is null or dead.
    gdi::DeleteSurfaceDC(hdc);
    if (!w || w->dead || IsRedirected(w)) {
        return;
    }
    Window* top = TopLevelOf(w);
    POINT origin;
    SurfaceFor(w, &origin);
    // The damaged area is relative to the window's top-left corner, and null means the whole
    // window. Adding the origin makes it relative to the top-level: (0, 0, 20, 10) at origin (30,
    // 40) is reported as (30, 40, 50, 50).
    RECT area = damaged_window_area ? *damaged_window_area
                                    : RECT{0, 0, w->window_rect.right - w->window_rect.left,
                                           w->window_rect.bottom - w->window_rect.top};
    OffsetRect(&area, origin.x, origin.y);
    NotifyDamaged(top, area);
}

HDC ScreenDC() {
    cairo_surface_t* surface = ScreenSurface();
    RECT screen = gdi::GetScreenRect();
    return surface ? gdi::CreateSurfaceDC(surface, POINT{0, 0}, screen) : nullptr;
}

void ResetSurfaces() {
    auto& state = State();
    // Forgets the redirects without destroying their surfaces; the screen surface stays cached.
    state.redirects.clear();
}

}  // namespace win::detail

namespace win {

// Gives null for an unknown handle or a child window. Otherwise the surface is created if needed
// and no reference is added for the caller, so the pointer must not be used after DropSurface.
cairo_surface_t* GetWindowSurface(HWND hwnd) {
    detail::Window* w = detail::FindWindowObject(hwnd);
    if (!w || !detail::IsTopLevel(w)) {
        return nullptr;
    }
    POINT origin;
    return detail::SurfaceFor(w, &origin);
}

}  // namespace win
