// Raster operations: BitBlt, PatBlt, StretchBlt and TransparentBlt, pixel by pixel.
//
// Sources are read whole into a block first, so a copy within one surface (scrolling) reads
// pixels before it overwrites them. A monochrome source lands on a colour destination as the
// destination's text colour (black) and background colour (white); a colour source lands on a
// monochrome destination as white where it has the source's background colour, else black.
// Results are opaque, except that SRCCOPY between 32-bit bitmaps keeps the source's alpha.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/error.h"
#include "dc_impl.h"
#include "win/bitmap.h"

namespace gdi {
namespace {

// The operation is the third byte of the code: SRCCOPY, 0x00CC0020, gives 0xCC. That byte is a
// truth table: bit i holds the result for pattern = bit 2 of i, source = bit 1 and destination =
// bit 0.
BYTE Rop3(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}

// Entries two apart differ only in the source bit, so the source matters when bits 2, 3, 6, 7
// differ from bits 0, 1, 4, 5. For 0xCC that compares 0x33 with 0x00, true; for 0xF0 it compares
// 0x30 with 0x30, false.
bool UsesSource(DWORD rop) {
    BYTE r = Rop3(rop);
    return ((r >> 2) & 0x33) != (r & 0x33);
}

// The same test for the pattern: the high nibble holds the results with the pattern bit set, the
// low one those with it clear. 0x5A compares 5 with A, so the brush is needed.
bool UsesPattern(DWORD rop) {
    BYTE r = Rop3(rop);
    return ((r >> 4) & 0x0F) != (r & 0x0F);
}

// Works on all 32 bits at once, alpha included, so the result's alpha means nothing until Combine
// sets it. The cases are shortcuts for frequent codes and give what the loop below would give.
Pixel ApplyRop(BYTE rop3, Pixel s, Pixel d, Pixel p) {
    switch (rop3) {
        case 0xCC:
            return s;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        case 0x66:
            return s ^ d;
        case 0x33:
            return ~s;
        case 0xF0:
            return p;
        case 0x55:
            return ~d;
        case 0x5A:
            return p ^ d;
        case 0x00:
            return 0;
        case 0xFF:
            return ~0u;
        default:
            break;
    }
    Pixel result = 0;
    // Each set bit of the code adds the one combination of inputs it stands for. 0xC0 has bits 6
    // and 7, which add p & s & ~d and p & s & d, together p & s.
    for (int i = 0; i < 8; ++i) {
        if (rop3 & (1 << i)) {
            result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return result;
}

// A block of source pixels already converted for the destination, with the pixels that lay
// outside the source marked as missing.
struct SourceBlock {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    // One flag per pixel, in the same row-major order as pixels. Combine leaves the destination
    // alone where it is false, which serves both for samples outside the source and for the
    // transparent key.
    std::vector<bool> present;
    // Set by Stretch after the block is read; Combine acts on it only for SRCCOPY.
    bool keeps_alpha = false;
};

// Reads one source pixel as the destination will take it.
class SourceReader {
public:
    // The source DC must have a target, which Stretch checks first. A DC that is not a memory DC
    // may be read over its whole image surface, not just its own area. The colours for monochrome
    // conversion are fixed here, so the DCs' settings are looked up once and not per pixel.
    SourceReader(const Dc& src, const Dc& dest)
        : m_surface(src.Target()),
          m_bounds(src.m_memory ? src.TargetBounds()
                                : RECT{0, 0, cairo_image_surface_get_width(src.Target()),
                                       cairo_image_surface_get_height(src.Target())}),
          m_src_mono(src.TargetIsMono()),
          m_dest_mono(dest.TargetIsMono()),
          m_src_bk(PixelFromColorRef(src.m_state.m_bk_color)),
          m_dest_text(dest.PixelFor(dest.m_state.m_text_color)),
          m_dest_bk(dest.PixelFor(dest.m_state.m_bk_color)) {
        // Cairo asks for a flush before the pixels of a surface are read directly, so that pending
        // drawing has reached memory.
        cairo_surface_flush(m_surface);
    }
    bool Inside(int sx, int sy) const {
        return sx >= m_bounds.left && sx < m_bounds.right && sy >= m_bounds.top &&
               sy < m_bounds.bottom;
    }
    // No bounds check of its own: call Inside with the same coordinates first.
    Pixel Raw(int sx, int sy) const { return SurfaceRow(m_surface, sy)[sx]; }
    Pixel Converted(Pixel raw) const {
        if (m_src_mono && !m_dest_mono) {
            return (raw & kRgbMask) ? m_dest_bk : m_dest_text;
        }
        if (!m_src_mono && m_dest_mono) {
            return SameRgb(raw, m_src_bk) ? kOpaqueWhite : kOpaqueBlack;
        }
        // Same kind on both sides: the word passes through with its alpha, which is what lets a
        // 32-bit copy keep it.
        return raw;
    }

private:
    cairo_surface_t* m_surface;
    RECT m_bounds;
    bool m_src_mono, m_dest_mono;
    Pixel m_src_bk, m_dest_text, m_dest_bk;
};

// Where each destination column (or row) samples the source: the source span it covers,
// mirrored when the two sizes have opposite signs.
struct Axis {
    int dest_start = 0;  // surface coordinate of the first destination pixel
    int count = 0;
    double src_start = 0;  // surface coordinate of the source edge the first pixel starts at
    double step = 1;       // source pixels per destination pixel, negative when mirrored
};

// Turns negative sizes into a positive span and a direction. dest 10, size -4 onto src 0, size 8
// gives dest_start 6, count 4, src_start 8 and step -2, so the first pixel samples column 7. When
// both sizes are negative the two flips cancel and nothing is mirrored.
Axis MakeAxis(int dest, int dest_size, int src, int src_size) {
    Axis axis;
    bool mirror = (dest_size < 0) != (src_size < 0);
    if (dest_size < 0) {
        dest += dest_size;
        dest_size = -dest_size;
    }
    if (src_size < 0) {
        src += src_size;
        src_size = -src_size;
    }
    axis.dest_start = dest;
    axis.count = dest_size;
    axis.step = dest_size ? static_cast<double>(src_size) / dest_size : 0;
    axis.src_start = mirror ? src + src_size : src;
    if (mirror) {
        axis.step = -axis.step;
    }
    return axis;
}

// Samples at the centre of the destination pixel: with step 2 from 0, pixel 1 reads floor(3.0) =
// 3. floor is needed as well as the cast, since a plain cast would turn -0.5 into 0 and pull a
// point outside the source onto its first pixel.
int NearestSample(const Axis& a, int i) {
    return static_cast<int>(std::floor(a.src_start + (i + 0.5) * a.step));
}

SourceBlock ReadNearest(const SourceReader& reader, const Axis& ax, const Axis& ay,
                        UINT* transparent_key = nullptr) {
    SourceBlock block;
    block.width = ax.count;
    block.height = ay.count;
    block.pixels.resize(static_cast<std::size_t>(ax.count) * ay.count);
    block.present.resize(block.pixels.size());
    for (int j = 0; j < ay.count; ++j) {
        int sy = NearestSample(ay, j);
        for (int i = 0; i < ax.count; ++i) {
            int sx = NearestSample(ax, i);
            std::size_t k = static_cast<std::size_t>(j) * ax.count + i;
            if (!reader.Inside(sx, sy)) {
                continue;
            }
            Pixel raw = reader.Raw(sx, sy);
            // The key is compared with the raw source colour, before any monochrome conversion,
            // and alpha is ignored. A match stays marked as missing, so the destination shows
            // through.
            if (transparent_key && SameRgb(raw, PixelFromColorRef(*transparent_key))) {
                continue;
            }
            block.pixels[k] = reader.Converted(raw);
            block.present[k] = true;
        }
    }
    return block;
}

// HALFTONE: every destination pixel is the average of the source area it covers.
SourceBlock ReadAveraged(const SourceReader& reader, const Axis& ax, const Axis& ay) {
    struct Tap {
        int index;
        double weight;
    };
    // Lists the source pixels under destination pixel i, each weighted by the length of its
    // overlap. Shrinking 3 to 2 has step 1.5: pixel 0 takes source 0 with weight 1 and source 1
    // with 0.5. The swap handles mirrored axes, where the span runs backwards.
    auto taps_for = [](const Axis& a, int i) {
        double u0 = a.src_start + i * a.step, u1 = a.src_start + (i + 1) * a.step;
        if (u0 > u1) {
            std::swap(u0, u1);
        }
        std::vector<Tap> taps;
        for (int s = static_cast<int>(std::floor(u0)); s < u1; ++s) {
            double w = std::min<double>(u1, s + 1) - std::max<double>(u0, s);
            // Drops slivers left by floating-point rounding, which would otherwise bring in a
            // neighbour that the span does not really touch.
            if (w > 1e-9) {
                taps.push_back({s, w});
            }
        }
        return taps;
    };
    // Column taps are the same for every row, so they are computed once; row taps are made as each
    // row is reached.
    std::vector<std::vector<Tap>> columns(ax.count);
    for (int i = 0; i < ax.count; ++i) {
        columns[i] = taps_for(ax, i);
    }
    SourceBlock block;
    block.width = ax.count;
    block.height = ay.count;
    block.pixels.resize(static_cast<std::size_t>(ax.count) * ay.count);
    block.present.resize(block.pixels.size());
    for (int j = 0; j < ay.count; ++j) {
        std::vector<Tap> rows = taps_for(ay, j);
        for (int i = 0; i < ax.count; ++i) {
            double r = 0, g = 0, b = 0, total = 0;
            for (const Tap& ty : rows) {
                for (const Tap& tx : columns[i]) {
                    if (!reader.Inside(tx.index, ty.index)) {
                        continue;
                    }
                    // Converted before averaging, so a monochrome source shrunk onto a colour
                    // destination blends the text and background colours.
                    Pixel p = reader.Converted(reader.Raw(tx.index, ty.index));
                    double w = tx.weight * ty.weight;
                    r += w * ((p >> 16) & 0xFF);
                    g += w * ((p >> 8) & 0xFF);
                    b += w * (p & 0xFF);
                    total += w;
                }
            }
            // Nothing of the area lay inside the source. Where only part did, dividing by total
            // averages just that part, so edges are not darkened by missing pixels.
            if (total <= 0) {
                continue;
            }
            std::size_t k = static_cast<std::size_t>(j) * ax.count + i;
            auto channel = [total](double v) {
                return static_cast<Pixel>(std::clamp(std::lround(v / total), 0L, 255L));
            };
            // Alpha is not averaged: the result is opaque even when both bitmaps have 32 bits.
            block.pixels[k] = kAlphaMask | channel(r) << 16 | channel(g) << 8 | channel(b);
            block.present[k] = true;
        }
    }
    return block;
}

// Writes the block (or only the pattern) into the destination through its clip.
void Combine(const Dc& dest, int dest_x, int dest_y, const SourceBlock* block, int width,
             int height, DWORD rop) {
    PixelWriter writer(dest);
    if (!writer.Valid()) {
        return;
    }
    BYTE rop3 = Rop3(rop);
    Pixel pattern = 0;
    // The brush is looked at only when the operation needs it, so DSTINVERT still works with a
    // null brush selected.
    if (UsesPattern(rop)) {
        if (dest.m_state.m_brush->m_null && !dest.m_state.m_brush->m_dc_brush) {
            return;  // a null brush paints nothing
        }
        pattern = dest.PixelFor(dest.BrushColor());
    }
    // Compares the full code, not just its third byte. Any other operation mixes alpha bits with
    // the destination's, so its result is forced opaque.
    bool keep_alpha = block && block->keeps_alpha && rop == SRCCOPY;
    RECT area{dest_x, dest_y, dest_x + width, dest_y + height};
    // The clip rectangles must not overlap: an operation that reads the destination, such as
    // SRCINVERT, would be applied twice to a shared pixel and undo itself.
    for (const RECT& clip : writer.Clip()) {
        RECT r = IntersectRects(clip, area);
        for (LONG y = r.top; y < r.bottom; ++y) {
            Pixel* row = writer.At(0, y);
            for (LONG x = r.left; x < r.right; ++x) {
                Pixel s = 0;
                if (block) {
                    // The clipped rectangle lies within area, so the offsets from dest_x and
                    // dest_y stay inside the block as long as width and height are the block's
                    // own.
                    std::size_t k =
                        static_cast<std::size_t>(y - dest_y) * block->width + (x - dest_x);
                    if (!block->present[k]) {
                        continue;
                    }
                    s = block->pixels[k];
                }
                Pixel result = ApplyRop(rop3, s, row[x], pattern);
                // Operations change the alpha byte too: inverting an opaque pixel or BLACKNESS
                // leaves it 0, so it is set back to 255 here.
                row[x] = keep_alpha ? s : (result | kAlphaMask);
            }
        }
    }
}

// Only a memory DC can receive alpha; copies to a window surface come out opaque.
bool KeepsAlpha(const Dc& src, const Dc& dest) {
    return dest.m_memory && dest.TargetBitsPerPixel() == 32 && src.TargetBitsPerPixel() == 32;
}

// The one path behind all four blits: look up the DCs, map both rectangles to surface coordinates,
// read the source into a block, then combine it through the clip. A non-null transparent_key
// selects keyed copying and makes rop irrelevant.
BOOL Stretch(HDC dest_handle, int x, int y, int width, int height, HDC src_handle, int src_x,
             int src_y, int src_width, int src_height, DWORD rop, UINT* transparent_key) {
    auto dest = LookupDc(dest_handle);
    if (!dest) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Operations without a source never touch src_handle, so it may be null, as PatBlt passes it.
    if (!UsesSource(rop) && !transparent_key) {
        POINT p = dest->ToSurface(x, y);
        // A negative size extends to the left or upwards from the given point: x = 10 with width
        // -4 covers columns 6 to 9.
        if (width < 0) {
            p.x += width;
            width = -width;
        }
        if (height < 0) {
            p.y += height;
            height = -height;
        }
        Combine(*dest, p.x, p.y, nullptr, width, height, rop);
        return TRUE;
    }
    auto src = LookupDc(src_handle);
    if (!src || !src->Target()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Empty rectangles succeed without drawing, but only after both handles were accepted.
    if (width == 0 || height == 0 || src_width == 0 || src_height == 0) {
        return TRUE;
    }
    if (!dest->Target()) {
        return TRUE;
    }
    POINT d = dest->ToSurface(x, y);
    POINT s = src->ToSurface(src_x, src_y);
    Axis ax = MakeAxis(d.x, width, s.x, src_width);
    Axis ay = MakeAxis(d.y, height, s.y, src_height);
    // The block is sized by the whole destination rectangle, before clipping, so a huge stretch
    // would allocate far more than it shows. The limit is 268,435,456 pixels, 1 GiB of pixel
    // words; the product is taken in 64 bits because it can overflow an int.
    if (static_cast<long long>(ax.count) * ay.count > (1LL << 28)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    SourceReader reader(*src, *dest);
    // Sizes are compared without their signs: a mirrored copy of equal size still maps pixel to
    // pixel and needs no averaging.
    bool same_size =
        std::abs(width) == std::abs(src_width) && std::abs(height) == std::abs(src_height);
    // Keyed copies always take the nearest pixel, as averaging would blend the key into its
    // neighbours and no longer match it.
    SourceBlock block = (!transparent_key && !same_size && dest->m_state.m_stretch_mode == HALFTONE)
                            ? ReadAveraged(reader, ax, ay)
                            : ReadNearest(reader, ax, ay, transparent_key);
    block.keeps_alpha = !transparent_key && KeepsAlpha(*src, *dest);
    Combine(*dest, ax.dest_start, ay.dest_start, &block, ax.count, ay.count,
            transparent_key ? SRCCOPY : rop);
    return TRUE;
}

}  // namespace
}  // namespace gdi

// The same width and height serve both sides, signs included, so this never scales or mirrors.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop) {
    return gdi::Stretch(dest, x, y, width, height, src, src_x, src_y, width, height, rop, nullptr);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // There is no source DC to read here, so an operation that depends on one is refused up front.
    if (gdi::UsesSource(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return gdi::Stretch(hdc, x, y, width, height, nullptr, 0, 0, width, height, rop, nullptr);
}

// Returns the previous mode, or 0 on failure. HALFTONE is the only mode that changes how Stretch
// samples; the others all read the nearest pixel.
int SetStretchBltMode(HDC hdc, int mode) {
    auto dc = gdi::LookupDc(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(dc->m_state.m_stretch_mode, mode);
}

int GetStretchBltMode(HDC hdc) {
    auto dc = gdi::LookupDc(hdc);
    return dc ? dc->m_state.m_stretch_mode : 0;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop) {
    return gdi::Stretch(dest, x, y, width, height, src, src_x, src_y, src_width, src_height, rop,
                        nullptr);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    int src_width, int src_height, UINT transparent) {
    // Mirroring is not offered here, unlike in StretchBlt: negative sizes are an error.
    if (width < 0 || height < 0 || src_width < 0 || src_height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return gdi::Stretch(dest, x, y, width, height, src, src_x, src_y, src_width, src_height,
                        SRCCOPY, &transparent);
}
