/*
 * Turns BMP, PNG and ICO/CUR bytes into plain ARGB pixels with rows top-down, returning nothing
 * when the data is malformed or of an unsupported kind. BMP files and bitmap icon entries share
 * one path: ReadDibHeader fills a Dib, then ReadDibPixels uses it to find and convert the rows.
 * PNG data goes through cairo, which pulls its bytes from a callback. DecodeIco picks one
 * directory entry and sends it down either path, then adds a transparency mask. Reader's accessors
 * do no range checks, so a Has call must cover a range before it is read.
 */
#include "image_decode.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace gdi {
namespace {

// Limit on the pixel count of one image, 67,108,864; an image of 8192×8192 just fits.
constexpr long long kMaxPixels = 1LL << 26;

// Little-endian view of the input. It does not own the bytes, so they must outlive it.
class Reader {
public:
    explicit Reader(std::span<const BYTE> data) : m_data(data) {}
    // Subtracting from the size, not adding offset and count, keeps huge values from wrapping.
    // With 100 bytes, offset 90 and count 20, the test is 20 <= 10 and fails.
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= m_data.size() && count <= m_data.size() - offset;
    }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(m_data[at] | (m_data[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(m_data[at]) |
               (static_cast<std::uint32_t>(m_data[at + 1]) << 8) |
               (static_cast<std::uint32_t>(m_data[at + 2]) << 16) |
               (static_cast<std::uint32_t>(m_data[at + 3]) << 24);
    }
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const BYTE* At(std::size_t at) const { return m_data.data() + at; }
    std::size_t Size() const { return m_data.size(); }

private:
    std::span<const BYTE> m_data;
};

// One channel of a bit-field pixel scaled to 8 bits.
unsigned Channel(std::uint32_t value, std::uint32_t mask) {
    // A zero mask has no set bit to end the loop below.
    if (!mask) {
        return 0;
    }
    int shift = 0;
    while (!((mask >> shift) & 1)) {
        ++shift;
    }
    std::uint32_t bits = mask >> shift;
    std::uint32_t max = bits;
    std::uint32_t v = (value & mask) >> shift;
    // Adding half the maximum rounds to nearest: a 5-bit value of 16 gives (16 * 255 + 15) / 31 =
    // 132, and 31 gives 255.
    return static_cast<unsigned>((v * 255 + max / 2) / max);
}

// What ReadDibHeader learns and ReadDibPixels needs.
struct Dib {
    int width = 0;
    int height = 0;  // of the colour image
    bool top_down = false;
    int bits = 0;
    std::uint32_t compression = 0;
    // Filled only for 1, 4 and 8 bits per pixel; it may hold fewer entries than the depth can
    // index.
    std::vector<Pixel> palette;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    std::size_t header_end = 0;             // where the palette (or masks) end
};

// Reads the header at `at`; `icon_entry` halves the height (colour over the AND mask).
bool ReadDibHeader(const Reader& r, std::size_t at, bool icon_entry, Dib* dib) {
    if (!r.Has(at, 4)) {
        return false;
    }
    // The first field is the header's own size, and it tells the layouts apart.
    std::uint32_t size = r.U32(at);
    std::size_t palette_entry = 4;
    long long height = 0;
    std::uint32_t colors_used = 0;
    // The 12-byte header has unsigned 16-bit dimensions and palette entries of 3 bytes instead of
    // 4.
    if (size == 12) {
        if (!r.Has(at, 12)) {
            return false;
        }
        dib->width = r.U16(at + 4);
        height = r.U16(at + 6);
        dib->bits = r.U16(at + 10);
        palette_entry = 3;
    } else if (size >= 40 && size <= 1024) {
        if (!r.Has(at, size)) {
            return false;
        }
        dib->width = r.S32(at + 4);
        height = r.S32(at + 8);
        dib->bits = r.U16(at + 14);
        dib->compression = r.U32(at + 16);
        colors_used = r.U32(at + 32);
        // Headers this long hold the four masks at offsets 40 to 55. They are read whatever the
        // compression; ReadDibPixels decides whether they count.
        if (size >= 56) {
            for (int i = 0; i < 4; ++i) {
                dib->masks[i] = r.U32(at + 40 + 4 * i);
            }
        }
    } else {
        return false;
    }
    // A negative height marks rows stored top-down. The value is a long long, so even the lowest
    // 32-bit height can be negated.
    if (height < 0) {
        dib->top_down = true;
        height = -height;
    }
    // A 32×32 icon stores a height of 64. Halving comes before the checks so that they see the
    // real image.
    if (icon_entry) {
        height /= 2;
    }
    if (dib->width <= 0 || height <= 0 || dib->width > 32767 || height > 32767 ||
        static_cast<long long>(dib->width) * height > kMaxPixels) {
        return false;
    }
    dib->height = static_cast<int>(height);
    // From here on, cursor is an offset from the start of the reader's data, not from the header.
    std::size_t cursor = at + size;
    if (dib->compression == 3 /* BI_BITFIELDS */ || dib->compression == 6 /* BI_ALPHABITFIELDS */) {
        if (dib->bits != 16 && dib->bits != 32) {
            return false;
        }
        if (size == 40) {  // the masks follow the header
            int count = dib->compression == 6 ? 4 : 3;
            if (!r.Has(cursor, 4 * count)) {
                return false;
            }
            for (int i = 0; i < count; ++i) {
                dib->masks[i] = r.U32(cursor + 4 * i);
            }
            cursor += 4 * count;
        }
    } else if (dib->compression != 0) {
        return false;  // run-length and embedded JPEG/PNG bitmaps are not read
    }
    // Indexed depths need a colour table; a count of 0 in the header means a full one, such as 256
    // entries for 8 bits. Longer tables are refused, shorter ones accepted.
    if (dib->bits == 1 || dib->bits == 4 || dib->bits == 8) {
        std::size_t entries = colors_used ? colors_used : (1u << dib->bits);
        if (entries > (1u << dib->bits) || !r.Has(cursor, entries * palette_entry)) {
            return false;
        }
        for (std::size_t i = 0; i < entries; ++i) {
            const BYTE* p = r.At(cursor + i * palette_entry);
            // Entries are stored blue, green, red: bytes 10 20 30 (hex) become FF302010. A fourth
            // byte, where there is one, is ignored.
            dib->palette.push_back(kAlphaMask | p[0] | (p[1] << 8) | (p[2] << 16));
        }
        cursor += entries * palette_entry;
    } else if (dib->bits != 16 && dib->bits != 24 && dib->bits != 32) {
        return false;
    }
    dib->header_end = cursor;
    return true;
}

// Bytes per row, padded to a multiple of 4. Three pixels of 24 bits take 72 bits, so (72 + 31) /
// 32 = 3 words, or 12 bytes.
std::size_t Stride(int width, int bits) {
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// Pixels of a DIB whose rows start at `at`.
bool ReadDibPixels(const Reader& r, const Dib& dib, std::size_t at, DecodedImage* out) {
    std::size_t stride = Stride(dib.width, dib.bits);
    // This single check covers all row reads below, since a row's pixels never need more than the
    // stride.
    if (!r.Has(at, stride * dib.height)) {
        return false;
    }
    out->width = dib.width;
    out->height = dib.height;
    out->pixels.resize(static_cast<std::size_t>(dib.width) * dib.height);
    std::uint32_t masks[4] = {dib.masks[0], dib.masks[1], dib.masks[2], dib.masks[3]};
    // Uncompressed 16-bit pixels are 5-5-5 by definition, so any masks found in a long header are
    // replaced.
    if (dib.compression == 0 && dib.bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    }
    bool bit_fields = dib.compression != 0;
    for (int row = 0; row < dib.height; ++row) {
        const BYTE* line = r.At(at + stride * row);
        // Bottom-up files start with the lowest row: in a height of 10, stored row 0 goes to y 9.
        int y = dib.top_down ? row : dib.height - 1 - row;
        Pixel* dest = out->pixels.data() + static_cast<std::size_t>(y) * dib.width;
        for (int x = 0; x < dib.width; ++x) {
            switch (dib.bits) {
                case 1:
                case 4:
                case 8: {
                    // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 reads byte 1
                    // shifted right by 5; at 4 bits, an even x takes the high half of the byte.
                    unsigned index = dib.bits == 8   ? line[x]
                                     : dib.bits == 4 ? (line[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                                     : (line[x / 8] >> (7 - x % 8)) & 1;
                    // An index past a short palette gives black instead of reading beyond it.
                    dest[x] = index < dib.palette.size() ? dib.palette[index] : kOpaqueBlack;
                    break;
                }
                case 16: {
                    std::uint32_t v = line[2 * x] | (line[2 * x + 1] << 8);
                    dest[x] = kAlphaMask | Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 |
                              Channel(v, masks[2]);
                    break;
                }
                case 24:
                    dest[x] =
                        kAlphaMask | line[3 * x] | (line[3 * x + 1] << 8) | (line[3 * x + 2] << 16);
                    break;
                default: {
                    std::uint32_t v = Reader(std::span<const BYTE>(line + 4 * x, 4)).U32(0);
                    if (bit_fields) {
                        // Without an alpha mask the pixel is opaque.
                        unsigned a = masks[3] ? Channel(v, masks[3]) : 255;
                        dest[x] = a << 24 | Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 |
                                  Channel(v, masks[2]);
                    } else {
                        dest[x] = v;  // B, G, R, A
                    }
                }
            }
        }
    }
    if (dib.bits == 32) {
        // A 32-bit image whose alpha is all zero never had any: it is opaque.
        bool any = false;
        for (Pixel p : out->pixels) {
            any |= AlphaOf(p) != 0;
        }
        if (!any) {
            for (Pixel& p : out->pixels) {
                p |= kAlphaMask;
            }
        }
    }
    // Either order of black and white counts, but the palette must have exactly two entries.
    out->mono = dib.bits == 1 && dib.palette.size() == 2 &&
                ((SameRgb(dib.palette[0], kOpaqueBlack) && SameRgb(dib.palette[1], kOpaqueWhite)) ||
                 (SameRgb(dib.palette[0], kOpaqueWhite) && SameRgb(dib.palette[1], kOpaqueBlack)));
    return true;
}

// Read position for ReadPngBytes. The offset never passes the data size, which keeps the
// subtraction there from wrapping.
struct PngSource {
    std::span<const BYTE> data;
    std::size_t offset = 0;
};

// Cairo's read callback: it delivers the full length or fails, and advances only on success.
cairo_status_t ReadPngBytes(void* closure, unsigned char* out, unsigned int length) {
    auto* source = static_cast<PngSource*>(closure);
    if (source->data.size() - source->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, source->data.data() + source->offset, length);
    source->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool IsPng(std::span<const BYTE> data) {
    static constexpr BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size test must come first, as memcmp reads 8 bytes.
    return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

std::optional<DecodedImage> DecodeBmpFile(std::span<const BYTE> data) {
    Reader r(data);
    if (!r.Has(0, 14) || data[0] != 'B' || data[1] != 'M') {
        return std::nullopt;
    }
    std::uint32_t pixels_at = r.U32(10);
    Dib dib;
    // The bitmap header follows the 14-byte file header. The offsets kept in dib count from the
    // start of the file, as the pixel offset does.
    if (!ReadDibHeader(r, 14, false, &dib)) {
        return std::nullopt;
    }
    // Some writers leave bfOffBits 0: the pixels then follow the palette.
    std::size_t at = pixels_at ? pixels_at : dib.header_end;
    DecodedImage image;
    if (!ReadDibPixels(r, dib, at, &image)) {
        return std::nullopt;
    }
    return image;
}

std::optional<DecodedImage> DecodePng(std::span<const BYTE> data) {
    if (!IsPng(data)) {
        return std::nullopt;
    }
    PngSource source{data, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPngBytes, &source);
    // Cairo reports failure through an error surface, not a null pointer, and that surface is
    // released like any other.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    DecodedImage image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    if (static_cast<long long>(image.width) * image.height > kMaxPixels || image.width <= 0 ||
        image.height <= 0) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // In RGB24 the top byte is undefined, so alpha is forced to opaque. ARGB32 pixels are
    // premultiplied and go through ToPlain.
    bool rgb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    cairo_surface_flush(surface);
    for (int y = 0; y < image.height; ++y) {
        // The stride is in bytes and may exceed the width, so rows are addressed before the cast
        // to Pixel.
        auto* row = reinterpret_cast<const Pixel*>(cairo_image_surface_get_data(surface) +
                                                   y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < image.width; ++x) {
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                rgb ? (row[x] | kAlphaMask) : ToPlain(row[x]);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

std::optional<DecodedIcon> DecodeIco(std::span<const BYTE> data, int desired_width,
                                     int desired_height) {
    Reader r(data);
    // The reserved word must be 0; type 1 is an icon file and type 2 a cursor file.
    if (!r.Has(0, 6) || r.U16(0) != 0 || (r.U16(2) != 1 && r.U16(2) != 2)) {
        return std::nullopt;
    }
    bool cursor = r.U16(2) == 2;
    int count = r.U16(4);
    if (count == 0 || !r.Has(6, static_cast<std::size_t>(count) * 16)) {
        return std::nullopt;
    }
    int want_w = desired_width > 0 ? desired_width : 32;
    int want_h = desired_height > 0 ? desired_height : 32;
    // Best entry: the smallest size difference, then the most colours.
    int best = -1;
    // Any score beats this start value, and count is at least 1, so best is a valid index after
    // the loop.
    long long best_score = std::numeric_limits<long long>::max();
    for (int i = 0; i < count; ++i) {
        std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
        // A size byte of 0 stands for 256.
        int w = data[e] ? data[e] : 256, h = data[e + 1] ? data[e + 1] : 256;
        // In cursor files this field holds the hotspot's y, so all entries get the same depth and
        // only size decides.
        int bits = cursor ? 32 : r.U16(e + 6);
        if (bits == 0) {
            // With no depth given, it is estimated from the colour count: 2 gives 1 bit, 16 gives
            // 4, more gives 8, and 0 gives 32.
            bits = data[e + 2] ? (data[e + 2] <= 2 ? 1 : data[e + 2] <= 16 ? 4 : 8) : 32;
        }
        // At depths up to 32, one pixel of size difference outweighs colour. Wanting 32×32, an
        // exact 8-bit entry scores -8, an exact 32-bit one -32 and wins, and a 48×48 32-bit one
        // 31968. Ties keep the earlier entry.
        long long score = (std::llabs(w - want_w) + std::llabs(h - want_h)) * 1000LL - bits;
        if (score < best_score) {
            best_score = score;
            best = i;
        }
    }
    std::size_t e = 6 + 16 * static_cast<std::size_t>(best);
    std::uint32_t size = r.U32(e + 8), offset = r.U32(e + 12);
    if (!r.Has(offset, size) || size == 0) {
        return std::nullopt;
    }
    // Offsets inside the entry count from its own start, and reads are limited to its bytes.
    std::span<const BYTE> entry = data.subspan(offset, size);
    DecodedIcon icon;
    icon.cursor = cursor;
    if (cursor) {
        icon.hotspot = POINT{r.U16(e + 4), r.U16(e + 6)};
    }
    if (IsPng(entry)) {
        auto png = DecodePng(entry);
        if (!png) {
            return std::nullopt;
        }
        icon.color = std::move(*png);
        icon.mask.resize(icon.color.pixels.size());
        for (std::size_t i = 0; i < icon.mask.size(); ++i) {
            // PNG entries carry no AND mask, so one is made from alpha: below 128 counts as
            // transparent.
            icon.mask[i] = AlphaOf(icon.color.pixels[i]) < 128 ? 1 : 0;
        }
        return icon;
    }
    Reader er(entry);
    Dib dib;
    if (!ReadDibHeader(er, 0, true, &dib) || !ReadDibPixels(er, dib, dib.header_end, &icon.color)) {
        return std::nullopt;
    }
    // The AND mask follows the colour rows: 1 bit per pixel, bottom-up like them.
    std::size_t mask_at = dib.header_end + Stride(dib.width, dib.bits) * dib.height;
    // Mask rows have their own padding. For 32×32 at 4 bits, the colours take 16 * 32 = 512 bytes
    // and the mask 4 * 32 = 128.
    std::size_t mask_stride = Stride(dib.width, 1);
    icon.mask.assign(static_cast<std::size_t>(dib.width) * dib.height, 0);
    // A 32-bit entry may lack the mask; it then stays all 0 and transparency is left to alpha.
    if (er.Has(mask_at, mask_stride * dib.height)) {
        for (int row = 0; row < dib.height; ++row) {
            const BYTE* line = er.At(mask_at + mask_stride * row);
            int y = dib.top_down ? row : dib.height - 1 - row;
            for (int x = 0; x < dib.width; ++x) {
                icon.mask[static_cast<std::size_t>(y) * dib.width + x] =
                    (line[x / 8] >> (7 - x % 8)) & 1;
            }
        }
    } else if (dib.bits != 32) {
        return std::nullopt;  // without alpha the mask is the only transparency
    }
    // ReadDibPixels sets this for black and white 1-bit entries, but an icon's colours are not
    // reported as mono.
    icon.color.mono = false;
    return icon;
}

}  // namespace gdi
