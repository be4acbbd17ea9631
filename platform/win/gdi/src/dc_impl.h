// The device context object and what the drawing calls share: where a DC's pixels are, how
// logical coordinates reach the surface, and the clip as rectangles on the surface.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "font_impl.h"
#include "object_types.h"
#include "region_ops.h"
#include "win/types.h"

namespace gdi {

struct DcState {
    std::shared_ptr<Pen> m_pen;
    std::shared_ptr<Brush> m_brush;
    std::shared_ptr<Font> m_font;
    std::shared_ptr<Bitmap> m_bitmap;  // memory DCs only
    COLORREF m_text_color = RGB(0, 0, 0);
    COLORREF m_bk_color = RGB(255, 255, 255);
    int m_bk_mode = 2;       // OPAQUE
    int m_stretch_mode = 1;  // BLACKONWHITE
    COLORREF m_dc_brush_color = RGB(255, 255, 255);
    COLORREF m_dc_pen_color = RGB(0, 0, 0);
    POINT m_viewport;                // added to logical coordinates to give device coordinates
    POINT m_position;                // MoveToEx
    std::optional<RectList> m_clip;  // device coordinates; none: no clip of its own
};

struct Dc : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kDc;
    Dc() : GdiObject(kKind) {}
    ~Dc() override;

    bool m_memory = true;
    cairo_surface_t* m_surface = nullptr;  // surface DCs: a reference to the window surface
    POINT m_origin;                        // device (0,0) on the surface
    RECT m_surface_clip;                   // surface DCs: what the DC may paint, surface coords
    HWND m_hwnd = nullptr;
    DcState m_state;
    std::vector<DcState> m_saved;

    // What this DC draws on, or null for a memory DC without a usable bitmap.
    cairo_surface_t* Target() const;
    int TargetBitsPerPixel() const;
    bool TargetIsMono() const { return TargetBitsPerPixel() == 1; }
    RECT TargetBounds() const;  // surface coordinates
    // The rectangles (surface coordinates) the DC may paint: its bounds ∩ its own clip.
    RectList EffectiveClip() const;
    // Logical point → surface point.
    POINT ToSurface(int x, int y) const {
        return POINT{x + m_state.m_viewport.x + m_origin.x, y + m_state.m_viewport.y + m_origin.y};
    }
    RECT ToSurface(const RECT& r) const;
    // A colour as this DC's target stores it (monochrome targets take black or white).
    Pixel PixelFor(COLORREF color) const;
    COLORREF PenColor() const;
    COLORREF BrushColor() const;
};

std::shared_ptr<Dc> LookupDc(HDC hdc);

// Fills a rectangle (logical coordinates) with a colour through the clip.
void FillLogicalRect(const Dc& dc, const RECT& logical, COLORREF color);

// A cairo context on the DC's target: clipped to EffectiveClip, its user space the DC's logical
// coordinates, antialiasing off as GDI draws. Null when the DC has nothing to draw on.
cairo_t* BeginCairo(const Dc& dc);
void SetCairoColor(cairo_t* cr, Pixel pixel);

// Writes single pixels through the clip, for lines and frames.
class PixelWriter {
public:
    explicit PixelWriter(const Dc& dc);
    bool Valid() const { return m_surface != nullptr; }
    void Plot(int sx, int sy, Pixel p);  // surface coordinates
    void FillRect(const RECT& surface_rect, Pixel p);
    void XorRect(const RECT& surface_rect, Pixel mask);
    Pixel* At(int sx, int sy) const { return SurfaceRow(m_surface, sy) + sx; }
    const RectList& Clip() const { return m_clip; }
    ~PixelWriter();

private:
    cairo_surface_t* m_surface = nullptr;
    RectList m_clip;
};

}  // namespace gdi
