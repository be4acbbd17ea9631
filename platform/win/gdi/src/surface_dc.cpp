// DCs over window surfaces, and writing surfaces as PNG files.
#include "win/surface_dc.h"
#include "base/error.h"
#include "dc_impl.h"
#include "stock.h"

namespace gdi {

// Creates the image surfaces that windows draw on, wraps them in DCs and saves them as PNG files.
// CreateSurfaceDC accepts only ARGB32 image surfaces, the kind CreateWindowSurface makes, and
// registers a DC marked as not a memory DC. DeleteSurfaceDC relies on that mark to refuse other
// DCs. The caller owns the surface from CreateWindowSurface and must destroy it; the DC holds a
// reference of its own.
cairo_surface_t* CreateWindowSurface(int width, int height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface rather than a null pointer, so the status
        // has to be turned into nullptr here.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT& clip) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<Dc> dc = NewDc();
    dc->m_memory = false;
    // The extra reference keeps the pixels alive for the DC even if the caller drops its own
    // first.
    dc->m_surface = cairo_surface_reference(surface);
    dc->m_origin = origin;
    dc->m_surface_clip = clip;
    return Register<HDC>(dc);
}

BOOL DeleteSurfaceDC(HDC hdc) {
    auto dc = LookupDc(hdc);
    if (!dc || dc->m_memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return UnregisterObject(hdc) ? TRUE : FALSE;
}

cairo_surface_t* GetDCSurface(HDC hdc) {
    auto dc = LookupDc(hdc);
    return dc ? dc->Target() : nullptr;
}

void SetDCWindow(HDC hdc, HWND hwnd) {
    if (auto dc = LookupDc(hdc)) {
        dc->m_hwnd = hwnd;
    }
}

bool WriteSurfacePng(cairo_surface_t* surface, const RECT& area, const std::string& path) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    RECT bounds{0, 0, cairo_image_surface_get_width(surface),
                cairo_image_surface_get_height(surface)};
    // Clipping to the surface keeps the row loop inside the pixel data. An area wholly outside
    // leaves nothing to write and returns false without creating a file.
    RECT r = IntersectRects(area, bounds);
    if (IsEmptyRect(r)) {
        return false;
    }
    // Opaque RGB: GDI ignores alpha, so the picture is what the pixels' colours say.
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top);
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    for (LONG y = r.top; y < r.bottom; ++y) {
        const Pixel* in = SurfaceRow(surface, y) + r.left;
        // The copy starts at the area's corner: with r.top at 10, row 10 of the surface goes to
        // row 0.
        Pixel* out = SurfaceRow(copy, y - r.top);
        for (LONG x = 0; x < r.right - r.left; ++x) {
            out[x] = in[x] | kAlphaMask;
        }
    }
    // Tells cairo that the pixels were changed behind its back, before it reads them for the PNG.
    cairo_surface_mark_dirty(copy);
    bool ok = cairo_surface_write_to_png(copy, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(copy);
    return ok;
}

}  // namespace gdi

HWND WindowFromDC(HDC hdc) {
    auto dc = gdi::LookupDc(hdc);
    return dc ? dc->m_hwnd : nullptr;
}
