/*
 * Converts between cairo image surfaces and uncompressed bitmaps that begin at the info header,
 * with no file header before it. MakeThumbnail renders model space into a square surface and
 * passes it to EncodeThumbnail, which writes 24-bit rows. DecodeThumbnail accepts more layouts,
 * including palettes and top-down rows, and checks sizes against the data before it creates a
 * surface.
 */
#include "drawing/thumbnail.h"

#include <cstring>

#include "drawing/renderer.h"

namespace drawing {
namespace {

constexpr size_t kInfoHeader = 40;
// Larger thumbnails than this are not decoded: AutoCAD writes 180 by 180 at most.
constexpr int32_t kMaxSide = 4096;

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Reads low byte first on any host; the caller checks the bounds. The top byte is widened before
// its shift, because 0x80 or more would not fit a signed int.
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) |
           (static_cast<uint32_t>(in[at + 3]) << 24);
}

}  // namespace

// The surface must hold 32-bit pixels, as each one is read as four bytes.
std::vector<uint8_t> EncodeThumbnail(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // Zero filling also sets the fields not written below, among them the compression at offset
    // 16, which DecodeThumbnail requires to be 0.
    std::vector<uint8_t> out(kInfoHeader + row * static_cast<size_t>(h), 0);
    Put32(out, 0, kInfoHeader);
    Put32(out, 4, static_cast<uint32_t>(w));
    Put32(out, 8, static_cast<uint32_t>(h));
    out[12] = 1;   // planes
    out[14] = 24;  // bits a pixel
    Put32(out, 20, static_cast<uint32_t>(row * static_cast<size_t>(h)));
    for (int y = 0; y < h; ++y) {
        // Bitmaps run bottom-up.
        const unsigned char* src =
            data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(stride);
        uint8_t* dst = out.data() + kInfoHeader + row * static_cast<size_t>(y);
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            std::memcpy(&px, src + x * 4, 4);
            // Cairo keeps blue in the low byte of the native 32-bit value, so this stores blue,
            // green, red.
            dst[x * 3] = static_cast<uint8_t>(px);
            dst[x * 3 + 1] = static_cast<uint8_t>(px >> 8);
            dst[x * 3 + 2] = static_cast<uint8_t>(px >> 16);
        }
    }
    return out;
}

// Returns null for input it does not accept; otherwise the caller owns the surface and must
// destroy it.
cairo_surface_t* DecodeThumbnail(const std::vector<uint8_t>& in) {
    if (in.size() < kInfoHeader || Get32(in, 0) < kInfoHeader || Get32(in, 0) > in.size()) {
        return nullptr;
    }
    int32_t w = static_cast<int32_t>(Get32(in, 4)), h = static_cast<int32_t>(Get32(in, 8));
    // A negative height marks rows stored from the top down.
    bool top_down = h < 0;
    h = top_down ? -h : h;
    int bits = in[14] | (in[15] << 8);
    uint32_t compression = Get32(in, 16);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || compression != 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        return nullptr;
    }
    size_t header = Get32(in, 0);
    size_t colors = bits <= 8 ? Get32(in, 32) : 0;
    // A count of zero means a full palette, so 8 bits give 256 entries; a count too large for the
    // depth is cut to the same size.
    if (bits <= 8 && (colors == 0 || colors > (1u << bits))) {
        colors = 1u << bits;
    }
    size_t palette = header;
    size_t pixels = header + colors * 4;
    // Rounds the row up to whole 32-bit words: 5 pixels of 4 bits are 20 bits, which take 4 bytes.
    size_t row = ((static_cast<size_t>(w) * static_cast<size_t>(bits) + 31) / 32) * 4;
    // The first test keeps the subtraction from wrapping. The width is at least 1, so the row size
    // is never zero.
    if (pixels > in.size() || (in.size() - pixels) / row < static_cast<size_t>(h)) {
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src =
            in.data() + pixels + row * static_cast<size_t>(top_down ? y : h - 1 - y);
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) *
                                                               static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = 0;
            if (bits >= 24) {
                const uint8_t* p = src + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
                rgb = p[0] | (p[1] << 8) | (p[2] << 16);
            } else {
                size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
                // The leftmost pixel sits in the highest bits. With 4 bits, pixel 0 shifts by 4
                // and pixel 1 by 0.
                unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short palette stays black instead of reading pixel data as a
                // colour.
                if (index < colors) {
                    rgb = Get32(in, palette + index * 4) & 0xFFFFFF;
                }
            }
            dst[x] = rgb;
        }
    }
    // The pixels were written behind cairo's back, so it must be told.
    cairo_surface_mark_dirty(s);
    return s;
}

std::vector<uint8_t> MakeThumbnail(const Drawing& drawing, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
    cairo_t* cr = cairo_create(s);
    RenderOptions o;
    o.width = o.height = size;
    // The margin grows with the size: 256 pixels leave 16 on each side.
    o.margin = size / 16.0;
    RenderModelSpace(cr, drawing, o);
    cairo_destroy(cr);
    std::vector<uint8_t> out = EncodeThumbnail(s);
    cairo_surface_destroy(s);
    return out;
}

}  // namespace drawing
