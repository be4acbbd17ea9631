// Device contexts over cairo surfaces, and the screen the window manager lays windows on.
// The window manager keeps one ARGB32 surface per top-level window and paints through DCs made
// here; the presenter shows those surfaces. Nothing here needs a display.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "win/types.h"

namespace gdi {

// A new ARGB32 (premultiplied) surface, cleared to transparent black; cairo_surface_destroy
// frees it. Null when the size is not positive or too large.
cairo_surface_t* CreateWindowSurface(int width, int height);

// A DC whose logical (0,0) is `origin` on the surface and which never paints outside `clip`
// (surface coordinates). The DC keeps a reference to the surface. Free it with DeleteSurfaceDC
// (DeleteDC works too).
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT& clip);
BOOL DeleteSurfaceDC(HDC hdc);

// The surface behind a DC: a surface DC's surface, or a memory DC's selected bitmap. Null for
// other handles. The DC keeps ownership.
cairo_surface_t* GetDCSurface(HDC hdc);

// The window a DC paints, for WindowFromDC.
void SetDCWindow(HDC hdc, HWND hwnd);

// Writes `area` of the surface (clamped to it) as an opaque RGB PNG file. False when the area
// is empty or the file cannot be written.
bool WriteSurfacePng(cairo_surface_t* surface, const RECT& area, const std::string& path);

// The screen: its size and its work area (the screen less the task bar). The default is
// 1280×800 with a 40-pixel task bar at the bottom, or the size that VRELION_SCREEN=WxH names
// (read once, at the first question about the screen). ConfigureScreen replaces both and then
// calls the change handler, which the window manager sets to announce the change.
void ConfigureScreen(int width, int height, RECT work_area);
RECT GetScreenRect();
RECT GetWorkArea();
void SetScreenChangeHandler(std::function<void()> handler);

}  // namespace gdi

// The window of a DC made for a window (SetDCWindow), else null.
HWND WindowFromDC(HDC hdc);
