// PNG snapshots of windows.

#include "win/snapshot.h"
#include "internal.h"
#include "win/paint.h"
#include "win/surface_dc.h"

namespace win {

using detail::Window;

bool SnapshotWindow(HWND hwnd, const std::string& png_path) {
    Window* w = detail::GetWindowObject(hwnd);
    if (!w || w == detail::Desktop()) {
        return false;
    }
    detail::CallScope scope;
    int width = w->window_rect.right - w->window_rect.left;
    int height = w->window_rect.bottom - w->window_rect.top;
    if (detail::IsReallyVisible(w)) {
        // A child is drawn in the surface of its top-level, so pending paints are done from there
        // down.
        Window* top = detail::TopLevelOf(w);
        RedrawWindow(top->handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The paint handlers may have destroyed w.
        if (w->dead) {
            return false;
        }
        POINT origin;
        cairo_surface_t* surface = detail::SurfaceFor(w, &origin);
        return surface &&
               gdi::WriteSurfacePng(surface,
                                    RECT{origin.x, origin.y, origin.x + width, origin.y + height},
                                    png_path);
    }
    // Not on the screen: paint the whole window for the snapshot into a surface of its own.
    cairo_surface_t* surface = gdi::CreateWindowSurface(width, height);
    if (!surface) {
        return false;
    }
    detail::RedirectPainting(w, surface);
    // A hidden window collects no update region, so everything, frame included, is invalidated
    // here. The redirection has to be in place first, or the call would skip the window as not
    // paintable.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bool ok = false;
    if (Window* still = detail::FindWindowObject(hwnd)) {
        // Must be undone before the surface is released below, or the window would go on painting
        // into it. If a handler destroyed the window, no file is written and the answer is false.
        detail::RedirectPainting(still, nullptr);
        ok = gdi::WriteSurfacePng(surface, RECT{0, 0, width, height}, png_path);
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace win
