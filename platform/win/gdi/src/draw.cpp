// Fills, frames, lines and pixels. Thin lines and rectangles are rasterised here pixel by pixel
// with GDI's rules (a line leaves out its last pixel; right and bottom edges are exclusive);
// wide pens and polygon interiors go through cairo without antialiasing.
#include <cstdlib>

#include "base/error.h"
#include "dc_impl.h"
#include "stock.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/gdi_objects.h"
#include "win/sys_color.h"

namespace gdi {
namespace {

// A brush handle, or a system colour index + 1 in its place.
std::shared_ptr<Brush> ResolveBrush(HBRUSH handle) {
    // Small values stand for a colour index plus one: COLOR_WINDOW is 5, so a value of 6 gives
    // SysColorBrush(5). The plus one keeps index 0 apart from a null handle, which falls through
    // to the plain lookup. Real brush handles must therefore stay above kSysColorCount.
    auto value = reinterpret_cast<ULONG_PTR>(handle);
    if (value >= 1 && value <= static_cast<ULONG_PTR>(kSysColorCount)) {
        return Lookup<Brush>(SysColorBrush(static_cast<int>(value - 1)));
    }
    return Lookup<Brush>(handle);
}

// Puts swapped corners in order, so (20, 5, 10, 15) becomes (10, 5, 20, 15) and callers can rely
// on left <= right and top <= bottom.
RECT Normalized(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// The on/off runs of styled cosmetic pens.
std::vector<int> DashPattern(int style) {
    // Lengths alternate on and off, starting with on. Each list needs an even number of entries,
    // as DashOn reads even positions as on and the pattern wraps. An empty list means a solid
    // line.
    switch (style) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {3, 3};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

// Draws the segments of one figure with the DC's current pen. The dash position carries over from
// one Segment call to the next, so a pattern runs on around corners; a new drawer starts it
// afresh. It keeps a reference to the DC, which must outlive it.
class LineDrawer {
public:
    explicit LineDrawer(const Dc& dc)
        : m_dc(dc),
          m_writer(dc),
          m_pixel(dc.PixelFor(dc.PenColor())),
          m_dashes(DashPattern(dc.m_state.m_pen->m_style)) {}

    // From a to b in logical coordinates, without b's pixel.
    void Segment(POINT a, POINT b) {
        const Pen& pen = *m_dc.m_state.m_pen;
        if (pen.m_style == PS_NULL) {
            return;
        }
        // Dashes matter only for widths up to 1; a wider pen gives a solid stroke whatever its
        // style. Wide takes the logical points, while the code below converts them to the surface
        // first.
        if (pen.m_width > 1) {
            Wide(a, b, pen.m_width);
            return;
        }
        POINT s = m_dc.ToSurface(a.x, a.y);
        POINT e = m_dc.ToSurface(b.x, b.y);
        // Bresenham's algorithm: dx is kept positive and dy negative, and err tells which axis has
        // fallen behind. The signs sx and sy let one loop serve all directions.
        int dx = std::abs(e.x - s.x), sx = s.x < e.x ? 1 : -1;
        int dy = -std::abs(e.y - s.y), sy = s.y < e.y ? 1 : -1;
        int err = dx + dy;
        int x = s.x, y = s.y;
        // Stops on reaching the end without plotting it: (0, 5) to (10, 5) draws columns 0 to 9,
        // and a segment with equal ends draws nothing.
        while (x != e.x || y != e.y) {
            // Called once per step, since each call moves the pattern on by one pixel.
            if (DashOn()) {
                m_writer.Plot(x, y, m_pixel);
            }
            // Taken before err changes, so both tests see the same value and may both pass, which
            // makes a diagonal step. From (0, 0) to (4, 2) the plotted pixels are (0, 0), (1, 1),
            // (2, 1) and (3, 2).
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

private:
    bool DashOn() {
        if (m_dashes.empty()) {
            return true;
        }
        int period = 0;
        for (int d : m_dashes) {
            period += d;
        }
        // Finds the run that holds this position within one period. For {3, 3}, positions 0 to 2
        // fall in run 0 and are on, 3 to 5 in run 1 and are off, and 6 starts again at 0.
        int at = m_dash_position++ % period;
        for (std::size_t i = 0; i < m_dashes.size(); ++i) {
            if (at < m_dashes[i]) {
                return i % 2 == 0;
            }
            at -= m_dashes[i];
        }
        return true;
    }

    void Wide(POINT a, POINT b, int width) {
        cairo_t* cr = BeginCairo(m_dc);
        if (!cr) {
            return;
        }
        SetCairoColor(cr, m_pixel);
        cairo_set_line_width(cr, width);
        // Round caps reach half the width past both ends, so a wide line covers its end point,
        // unlike a thin one.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The half moves the path from a pixel's corner to its centre, so the stroke spreads
        // evenly about the pixel.
        cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
        cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
        cairo_stroke(cr);
        cairo_destroy(cr);
    }

    const Dc& m_dc;
    PixelWriter m_writer;
    Pixel m_pixel;
    std::vector<int> m_dashes;
    int m_dash_position = 0;
};

void FillSurfaceRect(const Dc& dc, const RECT& logical, Pixel pixel) {
    PixelWriter writer(dc);
    writer.FillRect(dc.ToSurface(logical), pixel);
}

}  // namespace

// The solid fill behind the frames, rectangles and edges. It takes logical coordinates and
// converts both the rectangle and the colour for the DC.
void FillLogicalRect(const Dc& dc, const RECT& logical, COLORREF color) {
    FillSurfaceRect(dc, logical, dc.PixelFor(color));
}

}  // namespace gdi

using gdi::Dc;
using gdi::LookupDc;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto dc = LookupDc(hdc);
    auto b = gdi::ResolveBrush(brush);
    if (!dc || !rect || !b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!b->m_null) {
        // The DC brush has no fixed colour; it takes the one set in the DC at the time of the
        // call. A null brush skips the fill but still counts as success.
        COLORREF color = b->m_dc_brush ? dc->m_state.m_dc_brush_color : b->Color();
        gdi::FillLogicalRect(*dc, gdi::Normalized(rect->left, rect->top, rect->right, rect->bottom),
                             color);
    }
    return 1;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    auto rgn = gdi::Lookup<gdi::Region>(region);
    if (!rgn) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    POINT viewport{};
    GetViewportOrgEx(hdc, &viewport);
    for (const RECT& r : rgn->m_rects) {  // regions are in device coordinates
        // FillRect adds the viewport origin again, so it is taken off here. With the origin at 5,
        // device columns 20 to 30 are passed as logical 15 to 25.
        RECT logical{r.left - viewport.x, r.top - viewport.y, r.right - viewport.x,
                     r.bottom - viewport.y};
        if (!FillRect(hdc, &logical, brush)) {
            return FALSE;
        }
    }
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto dc = LookupDc(hdc);
    auto b = gdi::ResolveBrush(brush);
    if (!dc || !rect || !b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    RECT r = gdi::Normalized(rect->left, rect->top, rect->right, rect->bottom);
    // An empty rectangle has to stop here: the strips below are one pixel thick by construction
    // and would paint even where left equals right.
    if (b->m_null || gdi::IsEmptyRect(r)) {
        return 1;
    }
    COLORREF color = b->m_dc_brush ? dc->m_state.m_dc_brush_color : b->Color();
    // Four strips inside the rectangle. They overlap at the corners, which does no harm with a
    // single opaque colour.
    gdi::FillLogicalRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, color);
    gdi::FillLogicalRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    gdi::FillLogicalRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    gdi::FillLogicalRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RECT r = gdi::Normalized(left, top, right, bottom);
    const gdi::Pen& pen = *dc->m_state.m_pen;
    bool outlined = pen.m_style != PS_NULL;
    const gdi::Brush& brush = *dc->m_state.m_brush;
    if (!brush.m_null || brush.m_dc_brush) {
        // With a pen the interior lies inside the outline; without one the shape loses its
        // right and bottom pixel, as on Windows.
        RECT inside = outlined ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                               : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
        gdi::FillLogicalRect(*dc, inside, dc->BrushColor());
    }
    if (outlined) {
        // Right and bottom are exclusive, so the corners sit one pixel inside them: 10 to 20 gives
        // an outline on 10 and 19. The first corner is repeated to close the figure. Each segment
        // omits its end, and the next one begins by drawing it.
        POINT corners[5] = {{r.left, r.top},
                            {r.right - 1, r.top},
                            {r.right - 1, r.bottom - 1},
                            {r.left, r.bottom - 1},
                            {r.left, r.top}};
        gdi::LineDrawer lines(*dc);
        for (int i = 0; i < 4; ++i) {
            lines.Segment(corners[i], corners[i + 1]);
        }
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    auto dc = LookupDc(hdc);
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // From here on the work is in surface coordinates, and so is the parity that picks the pixels.
    RECT r = dc->ToSurface(gdi::Normalized(rect->left, rect->top, rect->right, rect->bottom));
    gdi::PixelWriter writer(*dc);
    if (!writer.Valid() || gdi::IsEmptyRect(r)) {
        return TRUE;
    }
    // Every other pixel of the frame, by the parity of its position, inverted.
    auto flip = [&](int x, int y) {
        // The clip is tested here because the pixel is changed in place through its address. The
        // colour bits are inverted, so a second call with the same rectangle restores the picture.
        if ((x + y) % 2 == 0 && gdi::Contains(writer.Clip(), x, y)) {
            gdi::Pixel* p = writer.At(x, y);
            *p = (*p ^ gdi::kRgbMask) | gdi::kAlphaMask;
        }
    };
    for (LONG x = r.left; x < r.right; ++x) {
        flip(x, r.top);
        // In a rectangle one pixel high both rows are the same, and a second inversion would undo
        // the first. The column test below guards one pixel of width in the same way.
        if (r.bottom - 1 > r.top) {
            flip(x, r.bottom - 1);
        }
    }
    // Leaves out the top and bottom rows, whose corners the loop above has already inverted.
    for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
        flip(r.left, y);
        if (r.right - 1 > r.left) {
            flip(r.right - 1, y);
        }
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    auto dc = LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (previous) {
        *previous = dc->m_state.m_position;
    }
    dc->m_state.m_position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position) {
    auto dc = LookupDc(hdc);
    if (!dc || !position) {
        return FALSE;
    }
    *position = dc->m_state.m_position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Draws from the old position, so the position may only be updated afterwards. A new drawer
    // for each call means that a dash pattern restarts with every LineTo, while Polyline carries
    // it through all its points.
    gdi::LineDrawer(*dc).Segment(dc->m_state.m_position, POINT{x, y});
    dc->m_state.m_position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    auto dc = LookupDc(hdc);
    if (!dc || !points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::LineDrawer lines(*dc);
    for (int i = 0; i + 1 < count; ++i) {
        lines.Segment(points[i], points[i + 1]);
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    auto dc = LookupDc(hdc);
    if (!dc || !points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const gdi::Brush& brush = *dc->m_state.m_brush;
    // The interior goes first, so that the outline drawn afterwards stays visible on top of it.
    if (!brush.m_null || brush.m_dc_brush) {
        if (cairo_t* cr = gdi::BeginCairo(*dc)) {
            gdi::SetCairoColor(cr, dc->PixelFor(dc->BrushColor()));
            // Areas that a self-crossing outline encloses an even number of times stay unfilled.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // ALTERNATE
            cairo_move_to(cr, points[0].x, points[0].y);
            for (int i = 1; i < count; ++i) {
                cairo_line_to(cr, points[i].x, points[i].y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_destroy(cr);
        }
    }
    gdi::LineDrawer lines(*dc);
    for (int i = 0; i < count; ++i) {
        // The remainder leads the last point back to the first: three points give 0-1, 1-2 and
        // 2-0.
        lines.Segment(points[i], points[(i + 1) % count]);
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->Target()) {
        return CLR_INVALID;
    }
    POINT p = dc->ToSurface(x, y);
    // Must come before the read below, which indexes the row with no check of its own.
    if (!gdi::Contains(dc->EffectiveClip(), p.x, p.y)) {
        return CLR_INVALID;
    }
    // Cairo may still hold back drawing; the flush brings it into the memory that is read
    // directly.
    cairo_surface_flush(dc->Target());
    return gdi::ColorRefFromPixel(gdi::SurfaceRow(dc->Target(), p.y)[p.x]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = LookupDc(hdc);
    if (!dc || !dc->Target()) {
        return CLR_INVALID;
    }
    POINT p = dc->ToSurface(x, y);
    if (!gdi::Contains(dc->EffectiveClip(), p.x, p.y)) {
        return CLR_INVALID;
    }
    gdi::PixelWriter writer(*dc);
    gdi::Pixel pixel = dc->PixelFor(color);
    writer.Plot(p.x, p.y, pixel);
    // Answers the colour as converted for this DC, which can differ from the one asked for.
    return gdi::ColorRefFromPixel(pixel);
}
