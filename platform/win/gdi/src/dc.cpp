// Device contexts: their state, SaveDC/RestoreDC, the clip and the viewport origin.
#include <algorithm>

#include "base/error.h"
#include "dc_impl.h"
#include "stock.h"
#include "win/dc.h"
#include "win/surface_dc.h"
#include "win/sys_color.h"

namespace gdi {

// Keeps the drawing state behind each HDC and turns it into what the drawing code needs: a target
// surface, a clip in surface coordinates and resolved colours. Logical coordinates plus the
// viewport give device coordinates, and adding the DC's origin gives surface coordinates. The
// public calls reach a DC through WithDc and mostly read or change its DcState, which SaveDC and
// RestoreDC copy as a whole. Drawing goes through BeginCairo or PixelWriter, both of which take
// their limits from EffectiveClip. The destructor gives back the surface reference if the DC holds
// one.
Dc::~Dc() {
    if (m_surface) {
        cairo_surface_destroy(m_surface);
    }
}

// A memory DC draws on its selected bitmap, so the target changes with the selection; a surface DC
// keeps the surface it was given.
cairo_surface_t* Dc::Target() const {
    if (!m_memory) {
        return m_surface;
    }
    return m_state.m_bitmap ? m_state.m_bitmap->m_surface : nullptr;
}

int Dc::TargetBitsPerPixel() const {
    if (m_memory) {
        // Without a bitmap the depth counts as 1, so TargetIsMono is true for such a DC.
        return m_state.m_bitmap ? m_state.m_bitmap->m_bits_per_pixel : 1;
    }
    return 32;
}

RECT Dc::TargetBounds() const {
    cairo_surface_t* target = Target();
    if (!target) {
        return RECT{};
    }
    RECT bounds{0, 0, cairo_image_surface_get_width(target),
                cairo_image_surface_get_height(target)};
    // A surface can be larger than the part this DC may paint, so surface DCs are narrowed
    // further. A memory DC may use its whole bitmap.
    return m_memory ? bounds : IntersectRects(bounds, m_surface_clip);
}

// Moves the two corners without sorting them, so a reversed rectangle stays reversed.
RECT Dc::ToSurface(const RECT& r) const {
    POINT a = ToSurface(r.left, r.top);
    POINT b = ToSurface(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

RectList Dc::EffectiveClip() const {
    RECT bounds = TargetBounds();
    if (IsEmptyRect(bounds)) {
        return {};
    }
    // No clip and an empty clip differ: without one the full bounds are paintable, while an empty
    // list leaves nothing.
    if (!m_state.m_clip) {
        return {bounds};
    }
    // The stored clip already includes the viewport as it was when the clip was set, so only the
    // origin is added here. Moving the viewport later therefore does not move the clip.
    return Intersect(Offset(*m_state.m_clip, m_origin.x, m_origin.y), bounds);
}

Pixel Dc::PixelFor(COLORREF color) const {
    return TargetIsMono() ? MonoPixelFor(color) : PixelFromColorRef(color);
}

// A pen flagged m_dc_pen has no colour of its own and takes the DC's current one, so SetDCPenColor
// affects it without a new selection. BrushColor works the same way.
COLORREF Dc::PenColor() const {
    return m_state.m_pen->m_dc_pen ? m_state.m_dc_pen_color : m_state.m_pen->m_color;
}

COLORREF Dc::BrushColor() const {
    return m_state.m_brush->m_dc_brush ? m_state.m_dc_brush_color : m_state.m_brush->Color();
}

std::shared_ptr<Dc> LookupDc(HDC hdc) {
    return Lookup<Dc>(hdc);
}

// The caller owns the returned context and must destroy it.
cairo_t* BeginCairo(const Dc& dc) {
    cairo_surface_t* target = dc.Target();
    if (!target) {
        return nullptr;
    }
    cairo_t* cr = cairo_create(target);
    for (const RECT& r : dc.EffectiveClip()) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);  // an empty path clips everything away
    // The translation comes after the clip because the clip rectangles are in surface coordinates;
    // the other way round they would be shifted twice.
    cairo_translate(cr, dc.m_origin.x + dc.m_state.m_viewport.x,
                    dc.m_origin.y + dc.m_state.m_viewport.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

// Scales the channels from 0..255 to cairo's 0..1 and ignores the alpha byte, so the source is
// opaque.
void SetCairoColor(cairo_t* cr, Pixel p) {
    cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0,
                         (p & 0xFF) / 255.0);
}

// Target and clip are captured once, so later changes to the DC do not reach this writer. The
// surface is a borrowed pointer and must outlive it. The flush here and the mark in the destructor
// bracket the direct pixel access, so no cairo drawing on the surface belongs in between.
PixelWriter::PixelWriter(const Dc& dc) : m_surface(dc.Target()), m_clip(dc.EffectiveClip()) {
    if (m_surface) {
        cairo_surface_flush(m_surface);
    }
}

PixelWriter::~PixelWriter() {
    if (m_surface) {
        cairo_surface_mark_dirty(m_surface);
    }
}

void PixelWriter::Plot(int sx, int sy, Pixel p) {
    if (m_surface && Contains(m_clip, sx, sy)) {
        *At(sx, sy) = p;
    }
}

// Needs no check for a missing surface: without a target EffectiveClip is empty and the loop does
// not run.
void PixelWriter::FillRect(const RECT& surface_rect, Pixel p) {
    for (const RECT& c : m_clip) {
        RECT r = IntersectRects(c, surface_rect);
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::fill(At(r.left, y), At(r.right, y), p);
        }
    }
}

void PixelWriter::XorRect(const RECT& surface_rect, Pixel mask) {
    for (const RECT& c : m_clip) {
        RECT r = IntersectRects(c, surface_rect);
        for (LONG y = r.top; y < r.bottom; ++y) {
            // Alpha is forced back on because the mask may touch it. Colour bits 0x123456 with
            // mask 0xFFFFFF become 0xEDCBA9, and a second pass restores them. Clip rectangles must
            // not overlap, or the shared pixels would flip twice.
            for (Pixel* p = At(r.left, y); p != At(r.right, y); ++p) {
                *p = (*p ^ mask) | kAlphaMask;
            }
        }
    }
}

// Sets the objects that PenColor and BrushColor dereference without a null check. The bitmap is
// left to the caller.
void InitDcState(DcState& state) {
    state.m_pen = StockPen(BLACK_PEN);
    state.m_brush = StockBrush(WHITE_BRUSH);
    state.m_font = StockGuiFont();
}

// The DC is not registered yet; the caller completes it first and then obtains the handle.
std::shared_ptr<Dc> NewDc() {
    auto dc = std::make_shared<Dc>();
    InitDcState(dc->m_state);
    return dc;
}

}  // namespace gdi

using gdi::Dc;
using gdi::LookupDc;

namespace {

// Runs `f` on the DC, or fails with ERROR_INVALID_HANDLE.
template <typename R, typename F>
R WithDc(HDC hdc, R failure, F f) {
    // The local shared pointer keeps the DC alive while f runs, even if its handle is unregistered
    // meanwhile.
    std::shared_ptr<Dc> dc = LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return f(*dc);
}

}  // namespace

// The DC argument is ignored. The stock bitmap gives the new DC a target until another one is
// selected.
HDC CreateCompatibleDC(HDC) {
    std::shared_ptr<Dc> dc = gdi::NewDc();
    dc->m_memory = true;
    dc->m_state.m_bitmap = gdi::StockMonoBitmap();
    return gdi::Register<HDC>(dc);
}

BOOL DeleteDC(HDC hdc) {
    // Looking the handle up as a DC first keeps DeleteDC from unregistering some other kind of
    // object.
    if (!LookupDc(hdc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return gdi::UnregisterObject(hdc) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index) {
    return WithDc(hdc, 0, [&](Dc& dc) {
        RECT screen = gdi::GetScreenRect();
        switch (index) {
            case HORZRES:
            case DESKTOPHORZRES:
                return static_cast<int>(screen.right - screen.left);
            case VERTRES:
            case DESKTOPVERTRES:
                return static_cast<int>(screen.bottom - screen.top);
            case HORZSIZE:
                // Millimetres at 96 pixels per inch, in integers: 254 / 960 equals 25.4 / 96. A
                // width of 1920 gives 508, and a height of 1080 gives 285 after truncation.
                return static_cast<int>((screen.right - screen.left) * 254 / 960);
            case VERTSIZE:
                return static_cast<int>((screen.bottom - screen.top) * 254 / 960);
            case BITSPIXEL:
                return dc.m_memory ? dc.TargetBitsPerPixel() : 32;
            case PLANES:
                return 1;
            case NUMCOLORS:
                return -1;
            case SIZEPALETTE:
                return 0;
            case RASTERCAPS:
                return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
            case LOGPIXELSX:
            case LOGPIXELSY:
                return 96;
            default:
                return 0;
        }
    });
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    // std::exchange stores the new colour and returns the old one, so callers can put it back
    // later. The other setters built this way do the same.
    return WithDc(hdc, CLR_INVALID,
                  [&](Dc& dc) { return std::exchange(dc.m_state.m_text_color, color); });
}
COLORREF GetTextColor(HDC hdc) {
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) { return dc.m_state.m_text_color; });
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return WithDc(hdc, CLR_INVALID,
                  [&](Dc& dc) { return std::exchange(dc.m_state.m_bk_color, color); });
}
COLORREF GetBkColor(HDC hdc) {
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) { return dc.m_state.m_bk_color; });
}
int SetBkMode(HDC hdc, int mode) {
    // The mode is checked before the handle, so a bad mode reports ERROR_INVALID_PARAMETER even on
    // a bad DC.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WithDc(hdc, 0, [&](Dc& dc) { return std::exchange(dc.m_state.m_bk_mode, mode); });
}
int GetBkMode(HDC hdc) {
    return WithDc(hdc, 0, [&](Dc& dc) { return dc.m_state.m_bk_mode; });
}
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
    return WithDc(hdc, CLR_INVALID,
                  [&](Dc& dc) { return std::exchange(dc.m_state.m_dc_brush_color, color); });
}
COLORREF GetDCBrushColor(HDC hdc) {
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) { return dc.m_state.m_dc_brush_color; });
}
COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
    return WithDc(hdc, CLR_INVALID,
                  [&](Dc& dc) { return std::exchange(dc.m_state.m_dc_pen_color, color); });
}
COLORREF GetDCPenColor(HDC hdc) {
    return WithDc(hdc, CLR_INVALID, [&](Dc& dc) { return dc.m_state.m_dc_pen_color; });
}

// The handles are the addresses of the selected objects and add no reference. An unknown type
// gives null without setting the last error.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    return WithDc(hdc, HGDIOBJ{nullptr}, [&](Dc& dc) -> HGDIOBJ {
        switch (type) {
            case OBJ_PEN:
                return dc.m_state.m_pen.get();
            case OBJ_BRUSH:
                return dc.m_state.m_brush.get();
            case OBJ_FONT:
                return dc.m_state.m_font.get();
            case OBJ_BITMAP:
                return dc.m_state.m_bitmap.get();
            default:
                return nullptr;
        }
    });
}

int SaveDC(HDC hdc) {
    return WithDc(hdc, 0, [&](Dc& dc) {
        // The copy shares ownership of the selected pen, brush, font and bitmap, so they stay
        // alive while saved. Origin, surface and surface clip lie outside DcState and are not
        // saved.
        dc.m_saved.push_back(dc.m_state);
        // The new depth doubles as the level number, so levels count from 1.
        return static_cast<int>(dc.m_saved.size());
    });
}

BOOL RestoreDC(HDC hdc, int level) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        int depth = static_cast<int>(dc.m_saved.size());
        // Negative levels count back from the newest. With three saved states, -1 gives 3 + (-1) +
        // 1 = 3, the latest, and -3 gives 1. Level 0 fails the range check.
        int target = level < 0 ? depth + level + 1 : level;  // the level to return to
        if (target < 1 || target > depth) {
            return FALSE;
        }
        // The state is copied out before the list is cut, since the cut removes that entry and the
        // ones above it. Restoring level 1 of 3 empties the list, so levels 2 and 3 are gone too.
        dc.m_state = dc.m_saved[target - 1];
        dc.m_saved.resize(target - 1);
        return TRUE;
    });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        // The old origin is handed out before it is overwritten; a null pointer just means that
        // the caller does not want it.
        if (previous) {
            *previous = dc.m_state.m_viewport;
        }
        dc.m_state.m_viewport = POINT{x, y};
        return TRUE;
    });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        if (previous) {
            *previous = dc.m_state.m_viewport;
        }
        dc.m_state.m_viewport.x += dx;
        dc.m_state.m_viewport.y += dy;
        return TRUE;
    });
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        if (!origin) {
            return FALSE;
        }
        *origin = dc.m_state.m_viewport;
        return TRUE;
    });
}

// Reports where device (0,0) lies on the surface; the viewport is not included.
BOOL GetDCOrgEx(HDC hdc, POINT* origin) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        if (!origin) {
            return FALSE;
        }
        *origin = dc.m_origin;
        return TRUE;
    });
}

namespace {

// The whole device space, for a DC without a clip of its own.
constexpr RECT kEverywhere{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27};

// Region arithmetic needs real rectangles to start from, so a missing clip is replaced by a very
// large one. Its limits of 2^27 leave room in a LONG for adding origins.
gdi::RectList CurrentClipOrEverything(const Dc& dc) {
    return dc.m_state.m_clip ? *dc.m_state.m_clip : gdi::RectList{kEverywhere};
}

// Sorts the corners and then adds the viewport, giving the device coordinates in which m_clip is
// kept. With viewport (100, 0), the corners (10, 20) and (5, 8) become left 105, top 8, right 110,
// bottom 20.
RECT LogicalToDevice(const Dc& dc, int left, int top, int right, int bottom) {
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
           std::max(top, bottom)};
    r.left += dc.m_state.m_viewport.x;
    r.right += dc.m_state.m_viewport.x;
    r.top += dc.m_state.m_viewport.y;
    r.bottom += dc.m_state.m_viewport.y;
    return r;
}

// Classifies what can really be painted, not the stored clip: a clip lying wholly outside the
// target counts as empty.
int ClipKind(const Dc& dc) {
    return gdi::KindOf(dc.EffectiveClip());
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return WithDc(hdc, ERROR, [&](Dc& dc) {
        RECT r = LogicalToDevice(dc, left, top, right, bottom);
        dc.m_state.m_clip = gdi::Combine(CurrentClipOrEverything(dc), {r}, gdi::RegionOp::kAnd);
        return ClipKind(dc);
    });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return WithDc(hdc, ERROR, [&](Dc& dc) {
        RECT r = LogicalToDevice(dc, left, top, right, bottom);
        // On a DC without a clip this stores the huge default rectangle with a hole in it, so from
        // then on the DC has a clip of its own.
        dc.m_state.m_clip = gdi::Combine(CurrentClipOrEverything(dc), {r}, gdi::RegionOp::kDiff);
        return ClipKind(dc);
    });
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    return WithDc(hdc, ERROR, [&](Dc& dc) {
        auto rgn = gdi::Lookup<gdi::Region>(region);
        if (!rgn) {
            // A null region is valid only with RGN_COPY, where it removes the clip. A handle that
            // is not null but names no region is an error, and the clip stays as it was.
            if (mode != RGN_COPY || region) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return ERROR;
            }
            dc.m_state.m_clip.reset();
            return ClipKind(dc);
        }
        switch (mode) {
            case RGN_COPY:
                // Region rectangles are taken as device coordinates, without the viewport. They
                // are copied, so later changes to the region do not affect the DC.
                dc.m_state.m_clip = rgn->m_rects;
                break;
            case RGN_AND:
                dc.m_state.m_clip =
                    gdi::Combine(CurrentClipOrEverything(dc), rgn->m_rects, gdi::RegionOp::kAnd);
                break;
            case RGN_OR:
                dc.m_state.m_clip =
                    gdi::Combine(CurrentClipOrEverything(dc), rgn->m_rects, gdi::RegionOp::kOr);
                break;
            case RGN_XOR:
                dc.m_state.m_clip =
                    gdi::Combine(CurrentClipOrEverything(dc), rgn->m_rects, gdi::RegionOp::kXor);
                break;
            case RGN_DIFF:
                dc.m_state.m_clip =
                    gdi::Combine(CurrentClipOrEverything(dc), rgn->m_rects, gdi::RegionOp::kDiff);
                break;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return ERROR;
        }
        return ClipKind(dc);
    });
}

int SelectClipRgn(HDC hdc, HRGN region) {
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    return WithDc(hdc, ERROR, [&](Dc& dc) {
        // A DC without a clip stays without one, as an unlimited area has nothing to move.
        if (dc.m_state.m_clip) {
            dc.m_state.m_clip = gdi::Offset(*dc.m_state.m_clip, dx, dy);
        }
        return ClipKind(dc);
    });
}

int GetClipBox(HDC hdc, RECT* rect) {
    return WithDc(hdc, ERROR, [&](Dc& dc) {
        if (!rect) {
            return ERROR;
        }
        gdi::RectList clip = dc.EffectiveClip();
        RECT box = gdi::BoundingBox(clip);
        if (!clip.empty()) {
            // The clip is in surface coordinates, so origin and viewport are both subtracted to
            // give logical ones. With origin (50, 60) and viewport (10, 0), surface left 70
            // becomes 10. An empty box is not shifted.
            int dx = dc.m_origin.x + dc.m_state.m_viewport.x;
            int dy = dc.m_origin.y + dc.m_state.m_viewport.y;
            box = RECT{box.left - dx, box.top - dy, box.right - dx, box.bottom - dy};
        }
        *rect = box;
        return gdi::KindOf(clip);
    });
}

int GetClipRgn(HDC hdc, HRGN region) {
    return WithDc(hdc, -1, [&](Dc& dc) {
        auto rgn = gdi::Lookup<gdi::Region>(region);
        if (!rgn) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        // Reports the DC's own clip, not the effective one. 0 means there is none and leaves the
        // region untouched, 1 means it was filled in, and -1 is failure.
        if (!dc.m_state.m_clip) {
            return 0;
        }
        rgn->m_rects = gdi::Canonical(*dc.m_state.m_clip);
        return 1;
    });
}

BOOL PtVisible(HDC hdc, int x, int y) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        // The point is moved to surface coordinates, where EffectiveClip lives, so points outside
        // the target also count as not visible.
        POINT p = dc.ToSurface(x, y);
        return gdi::Contains(dc.EffectiveClip(), p.x, p.y) ? TRUE : FALSE;
    });
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    return WithDc(hdc, FALSE, [&](Dc& dc) {
        if (!rect) {
            return FALSE;
        }
        // One overlapping piece is enough; the rectangle need not be fully visible.
        return gdi::Intersect(dc.EffectiveClip(), dc.ToSurface(*rect)).empty() ? FALSE : TRUE;
    });
}

// Keeps no batch of pending calls, so there is nothing to do but report success.
BOOL GdiFlush() {
    return TRUE;
}
