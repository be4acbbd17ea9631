// Stock objects, pens, brushes, regions, and the calls every object shares.
#include <cstring>

#include "base/error.h"
#include "dc_impl.h"
#include "stock.h"
#include "win/bitmap.h"
#include "win/dc.h"
#include "win/gdi_objects.h"
#include "win/sys_color.h"

namespace gdi {

// Looks the system colour up on each call, so a scheme change shows without a new brush. Index 0
// is a valid system colour, hence -1 as the mark of an ordinary brush.
COLORREF Brush::Color() const {
    return m_sys_color >= 0 ? GetSysColor(m_sys_color) : m_color;
}

namespace {

// Sets the flag before the object gets its handle, so DeleteObject can never see it as an ordinary
// one. The callers keep the returned reference in statics, next to the table's.
template <typename T>
std::shared_ptr<T> MakeStock(std::shared_ptr<T> object) {
    object->m_stock = true;
    RegisterObject(object);
    return object;
}

std::shared_ptr<Pen> NewPen(int style, int width, COLORREF color) {
    auto pen = std::make_shared<Pen>();
    pen->m_style = style;
    // A width of 0 or less becomes 1, so GetObjectW reports 1 for a pen created with 0.
    pen->m_width = std::max(1, width);
    pen->m_color = color;
    return pen;
}

std::shared_ptr<Brush> NewBrush(COLORREF color, bool null = false) {
    auto brush = std::make_shared<Brush>();
    brush->m_color = color;
    brush->m_null = null;
    return brush;
}

}  // namespace

// The first call, whatever its index, creates all four pens; later calls reuse them, so the
// handles stay the same. An index that is no pen gives null, which GetStockObject takes as a cue
// to try the brushes.
std::shared_ptr<Pen> StockPen(int index) {
    static std::shared_ptr<Pen> white = MakeStock(NewPen(PS_SOLID, 1, RGB(255, 255, 255)));
    static std::shared_ptr<Pen> black = MakeStock(NewPen(PS_SOLID, 1, RGB(0, 0, 0)));
    static std::shared_ptr<Pen> null = MakeStock(NewPen(PS_NULL, 1, 0));
    static std::shared_ptr<Pen> dc = [] {
        auto pen = NewPen(PS_SOLID, 1, 0);
        pen->m_dc_pen = true;
        return MakeStock(pen);
    }();
    switch (index) {
        case WHITE_PEN:
            return white;
        case BLACK_PEN:
            return black;
        case NULL_PEN:
            return null;
        case DC_PEN:
            return dc;
        default:
            return nullptr;
    }
}

std::shared_ptr<Brush> StockBrush(int index) {
    // The index is used directly as the subscript, so the order must follow the stock constants
    // from WHITE_BRUSH (0) to NULL_BRUSH (5): white, three greys getting darker, black, null.
    static std::shared_ptr<Brush> brushes[6] = {
        MakeStock(NewBrush(RGB(255, 255, 255))), MakeStock(NewBrush(RGB(192, 192, 192))),
        MakeStock(NewBrush(RGB(128, 128, 128))), MakeStock(NewBrush(RGB(64, 64, 64))),
        MakeStock(NewBrush(RGB(0, 0, 0))),       MakeStock(NewBrush(0, true)),
    };
    static std::shared_ptr<Brush> dc = [] {
        auto brush = NewBrush(0);
        brush->m_dc_brush = true;
        return MakeStock(brush);
    }();
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) {
        return brushes[index];
    }
    return index == DC_BRUSH ? dc : nullptr;
}

std::shared_ptr<Bitmap> StockMonoBitmap() {
    static std::shared_ptr<Bitmap> bitmap = [] {
        auto b = MakeBitmap(1, 1, 1);
        b->m_stock = true;
        RegisterObject(b);
        return b;
    }();
    return bitmap;
}

// System colour brushes are stock objects that follow the scheme.
HBRUSH SysColorBrush(int index) {
    // The array is allocated once and never freed, so the brushes outlive the destructors of other
    // statics at exit.
    static std::shared_ptr<Brush>* brushes = [] {
        auto* all = new std::shared_ptr<Brush>[kSysColorCount];
        for (int i = 0; i < kSysColorCount; ++i) {
            auto brush = NewBrush(0);
            brush->m_sys_color = i;
            all[i] = MakeStock(brush);
        }
        return all;
    }();
    // An index outside the table gives null and leaves the last error alone.
    return index >= 0 && index < kSysColorCount ? HandleOf<HBRUSH>(brushes[index]) : nullptr;
}

}  // namespace gdi

using gdi::Lookup;

HGDIOBJ GetStockObject(int index) {
    if (auto pen = gdi::StockPen(index)) {
        // The raw pointer stays good after this local reference ends, because the static in
        // StockPen holds another. It equals the handle in the table as long as GdiObject remains
        // the first base of Pen.
        return pen.get();
    }
    if (auto brush = gdi::StockBrush(index)) {
        return brush.get();
    }
    if (auto font = gdi::StockFont(index)) {
        return font.get();
    }
    return nullptr;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // Drops the cap, join and type bits, so PS_SOLID | PS_ENDCAP_FLAT is kept as plain PS_SOLID.
    // Styles above PS_INSIDEFRAME, such as PS_USERSTYLE, are refused.
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return gdi::Register<HPEN>(gdi::NewPen(kind, width, color));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x of the width counts; GetObjectW reports y as 0.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // The top byte of a COLORREF can hold palette flags, and masking it leaves plain RGB:
    // 0x02FF0000 becomes 0x00FF0000.
    return gdi::Register<HBRUSH>(gdi::NewBrush(color & 0x00FFFFFF));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    // Hatched and pattern brushes are refused, since a Brush can only hold a colour or be null.
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return gdi::Register<HBRUSH>(gdi::NewBrush(brush->lbColor, brush->lbStyle == BS_NULL));
}

// Puts the object into the DC's state and answers the one it replaces, which callers keep to
// restore later. The DC's reference to the old object ends here, so one that was deleted while
// selected is freed now unless something else holds it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    auto dc = gdi::LookupDc(hdc);
    auto obj = gdi::LookupObject(object);
    if (!dc || !obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    gdi::DcState& state = dc->m_state;
    switch (obj->m_kind) {
        case gdi::ObjectKind::kPen:
            return std::exchange(state.m_pen, std::static_pointer_cast<gdi::Pen>(obj)).get();
        case gdi::ObjectKind::kBrush:
            return std::exchange(state.m_brush, std::static_pointer_cast<gdi::Brush>(obj)).get();
        case gdi::ObjectKind::kFont:
            return std::exchange(state.m_font, std::static_pointer_cast<gdi::Font>(obj)).get();
        case gdi::ObjectKind::kBitmap:
            // Only a memory DC takes a bitmap; for others the call fails and the state stays as it
            // was.
            if (!dc->m_memory) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            return std::exchange(state.m_bitmap, std::static_pointer_cast<gdi::Bitmap>(obj)).get();
        case gdi::ObjectKind::kRegion: {
            // A region becomes the clip, and the answer is the region's kind as a number, not a
            // previous object, so it must not be selected back.
            int kind = SelectClipRgn(hdc, static_cast<HRGN>(object));
            return reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(kind));
        }
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    auto obj = gdi::LookupObject(object);
    // These kinds have release calls of their own: DeleteDC, DestroyIcon and ImageList_Destroy.
    if (!obj || obj->m_kind == gdi::ObjectKind::kDc || obj->m_kind == gdi::ObjectKind::kIcon ||
        obj->m_kind == gdi::ObjectKind::kImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reports success but keeps the object, so code that deletes whatever it was handed does no
    // harm to stock objects.
    if (obj->m_stock) {
        return TRUE;
    }
    // Only the handle goes away here. A DC that has the object selected keeps it alive and can go
    // on drawing with it.
    return gdi::UnregisterObject(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
    auto obj = gdi::LookupObject(object);
    if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (obj->m_kind) {
        case gdi::ObjectKind::kPen:
            return OBJ_PEN;
        case gdi::ObjectKind::kBrush:
            return OBJ_BRUSH;
        case gdi::ObjectKind::kFont:
            return OBJ_FONT;
        case gdi::ObjectKind::kBitmap:
            return OBJ_BITMAP;
        case gdi::ObjectKind::kRegion:
            return OBJ_REGION;
        case gdi::ObjectKind::kDc:
            return std::static_pointer_cast<gdi::Dc>(obj)->m_memory ? OBJ_MEMDC : OBJ_DC;
        // Icons and image lists are live handles without an OBJ_ value, so they give 0 with no
        // last error set.
        default:
            return 0;
    }
}

namespace {

// With a null buffer it answers the size needed. A buffer that is too small gets nothing, not a
// part; a larger one is filled only up to sizeof(T).
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
    if (!buffer) {
        return static_cast<int>(sizeof(T));
    }
    if (size < static_cast<int>(sizeof(T))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

BITMAP DescribeBitmap(const gdi::Bitmap& b) {
    BITMAP bm;
    bm.bmWidth = b.m_width;
    bm.bmHeight = b.m_height;
    bm.bmBitsPixel = static_cast<WORD>(b.m_bits_per_pixel);
    // A 17-pixel mono row needs (17 + 15) / 16 = 2 words, so 4 bytes; a 16-pixel row at 4 bits
    // needs 79 / 16 = 4 words, so 8 bytes.
    bm.bmWidthBytes = ((b.m_width * b.m_bits_per_pixel + 15) / 16) * 2;  // word-aligned rows
    if (b.m_dib_bits) {
        // The caller's bits use 4 bytes a pixel, so the word-aligned figure above is replaced.
        bm.bmWidthBytes = b.m_width * 4;
        bm.bmBits = b.m_dib_bits;
    }
    return bm;
}

}  // namespace

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    auto obj = gdi::LookupObject(object);
    if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (obj->m_kind) {
        case gdi::ObjectKind::kPen: {
            auto& pen = static_cast<gdi::Pen&>(*obj);
            LOGPEN lp;
            lp.lopnStyle = static_cast<UINT>(pen.m_style);
            lp.lopnWidth = POINT{pen.m_width, 0};
            lp.lopnColor = pen.m_color;
            return CopyOut(lp, size, buffer);
        }
        case gdi::ObjectKind::kBrush: {
            auto& brush = static_cast<gdi::Brush&>(*obj);
            LOGBRUSH lb;
            lb.lbStyle = brush.m_null ? BS_NULL : BS_SOLID;
            // A system colour brush reports the colour it has at this moment.
            lb.lbColor = brush.Color();
            return CopyOut(lb, size, buffer);
        }
        case gdi::ObjectKind::kFont:
            return CopyOut(static_cast<gdi::Font&>(*obj).m_logfont, size, buffer);
        case gdi::ObjectKind::kBitmap: {
            auto& bitmap = static_cast<gdi::Bitmap&>(*obj);
            BITMAP bm = DescribeBitmap(bitmap);
            // The buffer size picks the structure: a DIB section fills a whole DIBSECTION when
            // there is room, otherwise just the BITMAP. Asking with a null buffer and size 0
            // therefore answers the size of BITMAP.
            if (bitmap.m_dib_bits && size >= static_cast<int>(sizeof(DIBSECTION))) {
                DIBSECTION ds;
                ds.dsBm = bm;
                ds.dsBmih.biWidth = bitmap.m_width;
                // The sign carries the row order: positive for bottom-up, negative for top-down,
                // as in the header given to CreateDIBSection.
                ds.dsBmih.biHeight = bitmap.m_dib_bottom_up ? bitmap.m_height : -bitmap.m_height;
                ds.dsBmih.biBitCount = 32;
                ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.m_width * 4 * bitmap.m_height);
                return CopyOut(ds, size, buffer);
            }
            return CopyOut(bm, size, buffer);
        }
        default:
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
    }
}

// Regions.

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_shared<gdi::Region>();
    // Corners may come in either order: (10, 10, 0, 0) is stored as (0, 0, 10, 10).
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
           std::max(top, bottom)};
    // An empty rectangle still yields a valid handle, but with no rectangles in the list. Storing
    // the empty one would break the canonical form, and two empty regions could then compare as
    // different.
    if (!gdi::IsEmptyRect(r)) {
        region->m_rects.push_back(r);
    }
    return gdi::Register<HRGN>(region);
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Changes the region in place, so the handle stays valid and everyone who holds this object sees
// the new shape.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto rgn = Lookup<gdi::Region>(region);
    if (!rgn) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
           std::max(top, bottom)};
    rgn->m_rects.clear();
    if (!gdi::IsEmptyRect(r)) {
        rgn->m_rects.push_back(r);
    }
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    auto d = Lookup<gdi::Region>(dest);
    auto a = Lookup<gdi::Region>(src1);
    auto b = Lookup<gdi::Region>(src2);
    // RGN_COPY never reads src2, so it may be null for that mode. The destination must already be
    // a live region, because its rectangles are replaced and no handle is created.
    if (!d || !a || (mode != RGN_COPY && !b)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    switch (mode) {
        case RGN_COPY:
            d->m_rects = a->m_rects;
            break;
        case RGN_AND:
            // The result is computed before it is assigned, so dest may be the same region as src1
            // or src2.
            d->m_rects = gdi::Combine(a->m_rects, b->m_rects, gdi::RegionOp::kAnd);
            break;
        case RGN_OR:
            d->m_rects = gdi::Combine(a->m_rects, b->m_rects, gdi::RegionOp::kOr);
            break;
        case RGN_XOR:
            d->m_rects = gdi::Combine(a->m_rects, b->m_rects, gdi::RegionOp::kXor);
            break;
        case RGN_DIFF:
            d->m_rects = gdi::Combine(a->m_rects, b->m_rects, gdi::RegionOp::kDiff);
            break;
        default:
            // An unknown mode leaves the destination as it was.
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
    }
    return gdi::KindOf(d->m_rects);
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto rgn = Lookup<gdi::Region>(region);
    if (!rgn) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    rgn->m_rects = gdi::Offset(rgn->m_rects, dx, dy);
    return gdi::KindOf(rgn->m_rects);
}

int GetRgnBox(HRGN region, RECT* box) {
    auto rgn = Lookup<gdi::Region>(region);
    if (!rgn || !box) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    *box = gdi::BoundingBox(rgn->m_rects);
    return gdi::KindOf(rgn->m_rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto rgn = Lookup<gdi::Region>(region);
    // A bad handle simply counts as not containing the point; no last error is set. RectInRegion
    // treats a bad handle or null rectangle the same way.
    return rgn && gdi::Contains(rgn->m_rects, x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    auto rgn = Lookup<gdi::Region>(region);
    return rgn && rect && !gdi::Intersect(rgn->m_rects, *rect).empty() ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = Lookup<gdi::Region>(a);
    auto rb = Lookup<gdi::Region>(b);
    if (!ra || !rb) {
        SetLastError(ERROR_INVALID_HANDLE);
        // ERROR has the value 0, the same as FALSE, so only the last error tells a bad handle from
        // regions that differ.
        return ERROR;
    }
    // Comparing the lists is enough because of the canonical form: the same area built up in
    // different steps ends as the same rectangles in the same order.
    return ra->m_rects == rb->m_rects ? TRUE : FALSE;
}
