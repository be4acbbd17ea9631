// Bitmaps: creation, DIB sections and the DIB transfers.
#include <cstring>
#include <limits>

#include "base/error.h"
#include "dc_impl.h"
#include "stock.h"
#include "win/bitmap.h"

namespace gdi {

// Builds the pixel storage behind bitmap handles and moves scan lines between it and caller
// buffers. Whatever depth is requested, pixels are held as 32-bit ARGB in a cairo image surface,
// with the depth recorded beside them. The Create functions validate, build and fill a Bitmap,
// then register it for a handle; GetDIBits and SetDIBits look the handle up and share one row
// loop. Code that writes pixels directly must mark the surface dirty afterwards, so that cairo
// notices. The destructor body releases the surface before the member storage that a DIB section's
// surface points into goes away.
Bitmap::~Bitmap() {
    if (m_surface) {
        cairo_surface_destroy(m_surface);
    }
}

Pixel* Bitmap::Row(int y) const {
    return SurfaceRow(m_surface, y);
}

// The stride is negative for a bottom-up DIB section, so the row offset is computed in a signed
// type. Neither y nor the surface is checked; callers keep y within the height.
Pixel* SurfaceRow(cairo_surface_t* surface, int y) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<Pixel*>(data + static_cast<std::ptrdiff_t>(y) *
                                               cairo_image_surface_get_stride(surface));
}

namespace {

constexpr int kMaxDimension = 32767;

// Limits the area as well as the sides: 32767 x 32767 is 1,073,676,289 pixels, which passes the
// side limit but exceeds 2^28 = 268,435,456 and is refused. At full width the tallest accepted
// bitmap has 8192 rows.
bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
           static_cast<long long>(width) * height <= (1LL << 28);
}

bool ValidDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

// Answers null both for a refused size or depth and for a failed surface, and leaves the last
// error alone, so each caller picks its own error code.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bits_per_pixel) {
    if (!ValidSize(width, height) || !ValidDepth(bits_per_pixel)) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // On failure cairo returns a surface in an error state rather than null, so the status has
        // to be tested and the surface is still released.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_bits_per_pixel = bits_per_pixel;
    bitmap->m_surface = surface;
    // A new cairo image surface starts out fully transparent; this fill makes the bitmap opaque
    // before anything is drawn on it.
    for (int y = 0; y < height; ++y) {
        std::fill(bitmap->Row(y), bitmap->Row(y) + width, kOpaqueBlack);
    }
    cairo_surface_mark_dirty(surface);
    return bitmap;
}

std::shared_ptr<Bitmap> MakeBitmapFromPixels(int width, int height, int bits_per_pixel,
                                             const Pixel* pixels) {
    auto bitmap = MakeBitmap(width, height, bits_per_pixel);
    if (!bitmap) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        // The source is packed at exactly width pixels per row, while the surface's stride is
        // cairo's choice, so rows are copied one by one. The pixels pointer must cover width *
        // height entries.
        std::memcpy(bitmap->Row(y), pixels + static_cast<std::size_t>(y) * width,
                    sizeof(Pixel) * width);
    }
    cairo_surface_mark_dirty(bitmap->m_surface);
    return bitmap;
}

HBITMAP RegisterBitmap(std::shared_ptr<Bitmap> bitmap) {
    // Lets a caller pass on a failed creation directly: null becomes an error code and a null
    // handle instead of a registered empty object.
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return Register<HBITMAP>(std::move(bitmap));
}

namespace {

Pixel Palette16(unsigned index) {
    static constexpr Pixel kVga[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return kAlphaMask | kVga[index & 15];
}

// One pixel of device-dependent bits as CreateBitmap receives them.
Pixel DdbPixel(const BYTE* row, int x, int bits) {
    switch (bits) {
        case 1:
            // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts by 7 - 2
            // = 5.
            return (row[x / 8] >> (7 - x % 8)) & 1 ? kOpaqueWhite : kOpaqueBlack;
        case 4:
            // Two pixels share a byte, the even x in the high nibble and the odd x in the low one.
            return Palette16((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
        case 8:
            // Multiplying by 0x010101 repeats the byte in all three channels, so 0x40 is treated
            // as the grey 0x404040 before it is quantized.
            return kAlphaMask | QuantizeToHalftone(row[x] * 0x010101u);
        case 16: {
            unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            // Five bits per channel, with the top bit ignored. Scaling by 255 / 31 maps 31 to 255
            // and 16 to 131, so full intensity stays full.
            unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            return kAlphaMask | ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
        }
        case 24:
            return kAlphaMask | row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
        default:
            // Only 32 bits gets here, because CreateBitmap has already had MakeBitmap reject the
            // depths without a case.
            return PixelFromBgra(row + 4 * x);
    }
}

}  // namespace
}  // namespace gdi

using gdi::Bitmap;
using gdi::Pixel;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (planes != 1 || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size yields the shared stock bitmap instead of an error. This comes before the
    // depth check, so an unsupported depth goes unnoticed when a side is zero.
    if (width == 0 || height == 0) {
        return static_cast<HBITMAP>(static_cast<void*>(gdi::StockMonoBitmap().get()));
    }
    int depth = static_cast<int>(bits_per_pixel);
    auto bitmap = gdi::MakeBitmap(width, height, depth);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bits) {
        auto* data = static_cast<const BYTE*>(bits);
        // Rows of device-dependent bits are padded to 16-bit units, unlike the 32-bit units of DIB
        // rows. A 17-pixel mono row takes (17 + 15) / 16 = 2 units, or 4 bytes.
        std::size_t stride = ((static_cast<std::size_t>(width) * depth + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            Pixel* out = bitmap->Row(y);
            for (int x = 0; x < width; ++x) {
                out[x] = gdi::DdbPixel(data + y * stride, x, depth);
            }
        }
        cairo_surface_mark_dirty(bitmap->m_surface);
    }
    return gdi::RegisterBitmap(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = gdi::LookupDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        return static_cast<HBITMAP>(static_cast<void*>(gdi::StockMonoBitmap().get()));
    }
    // The depth follows what the DC currently draws on. A memory DC holding a 1-bit bitmap gives
    // another 1-bit bitmap; any other target gives 32 bits.
    auto bitmap = gdi::MakeBitmap(width, height, dc->TargetIsMono() ? 1 : 32);
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return gdi::RegisterBitmap(bitmap);
}

namespace {

// A 32-bit uncompressed header, answering its height and orientation.
bool Accept32BitHeader(const BITMAPINFO* info, int* width, int* height, bool* bottom_up) {
    // Checks the header's shape and leaves bit count and compression to the callers. The smallest
    // LONG is refused because negating it for a top-down height would overflow. The outputs are
    // written only on success.
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        info->bmiHeader.biPlanes != 1 || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biHeight == 0 ||
        info->bmiHeader.biHeight == std::numeric_limits<LONG>::min()) {
        return false;
    }
    *width = info->bmiHeader.biWidth;
    *bottom_up = info->bmiHeader.biHeight > 0;
    *height = *bottom_up ? info->bmiHeader.biHeight : -info->bmiHeader.biHeight;
    return true;
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    int width = 0, height = 0;
    bool bottom_up = false;
    // Cleared before validation, so a caller that ignores the null handle does not go on with a
    // stale pointer.
    if (bits) {
        *bits = nullptr;
    }
    if (!Accept32BitHeader(info, &width, &height, &bottom_up) || usage != DIB_RGB_COLORS ||
        section || info->bmiHeader.biBitCount != 32 ||
        (info->bmiHeader.biCompression != BI_RGB &&
         info->bmiHeader.biCompression != BI_BITFIELDS) ||
        width > 32767 || height > 32767 || static_cast<long long>(width) * height > (1LL << 28)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (info->bmiHeader.biCompression == BI_BITFIELDS) {
        // With BI_BITFIELDS the first three colour entries are channel masks. Only the layout that
        // matches the surface's own pixels is accepted, since the caller's memory is drawn on
        // without conversion.
        const auto* masks = reinterpret_cast<const DWORD*>(info->bmiColors);
        if (masks[0] != 0x00FF0000 || masks[1] != 0x0000FF00 || masks[2] != 0x000000FF) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->m_width = width;
    bitmap->m_height = height;
    bitmap->m_bits_per_pixel = 32;
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    // The bitmap owns this buffer, and both the caller's pointer and the cairo surface refer into
    // it. It must not be resized while the bitmap lives.
    bitmap->m_dib_storage.assign(stride * height, 0);
    bitmap->m_dib_bits = bitmap->m_dib_storage.data();
    bitmap->m_dib_bottom_up = bottom_up;
    // For a bottom-up section the surface starts at the last row in memory and walks backwards.
    // With width 2 and height 3 the stride is 8, row 0 lies at offset 16 and row 2 at offset 0, so
    // Row(y) still counts from the top.
    BYTE* top_row = bitmap->m_dib_storage.data() + (bottom_up ? stride * (height - 1) : 0);
    int signed_stride = bottom_up ? -static_cast<int>(stride) : static_cast<int>(stride);
    bitmap->m_surface = cairo_image_surface_create_for_data(top_row, CAIRO_FORMAT_ARGB32, width,
                                                            height, signed_stride);
    // The early return drops the last reference to the bitmap, whose destructor then releases the
    // error surface.
    if (cairo_surface_status(bitmap->m_surface) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits) {
        *bits = bitmap->m_dib_bits;
    }
    return gdi::RegisterBitmap(bitmap);
}

namespace {

// The transfer shared by GetDIBits and SetDIBits: scan lines [start, start + lines) counted
// from the bottom for bottom-up headers, from the top for top-down ones.
template <typename Copy>
int TransferScanLines(const Bitmap& bitmap, UINT start, UINT lines, const BITMAPINFO* info,
                      Copy copy) {
    int width = 0, height = 0;
    bool bottom_up = false;
    if (!Accept32BitHeader(info, &width, &height, &bottom_up) ||
        info->bmiHeader.biCompression != BI_RGB ||
        (info->bmiHeader.biBitCount != 32 && info->bmiHeader.biBitCount != 24)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int bytes_per_pixel = info->bmiHeader.biBitCount / 8;
    // DIB rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, rounded up to 16.
    std::size_t stride = ((static_cast<std::size_t>(width) * bytes_per_pixel + 3) / 4) * 4;
    int copied = 0;
    // Finishes pending cairo drawing before the rows are touched directly.
    cairo_surface_flush(bitmap.m_surface);
    for (UINT i = 0; i < lines; ++i) {
        long long scan = static_cast<long long>(start) + i;  // index in the caller's row order
        if (scan >= height) {
            break;
        }
        // Rows are flipped using the header's height, not the bitmap's. With a bottom-up header of
        // height 10, scan 2 is row 7 from the top.
        int y = bottom_up ? height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
        // Lines that fall outside the bitmap are passed over and not counted, yet they keep their
        // place in the caller's buffer.
        if (y < 0 || y >= bitmap.m_height) {
            continue;
        }
        // The buffer offset uses i rather than scan, so the buffer begins with line start. The
        // width is cut to the narrower of header and bitmap.
        copy(bitmap.Row(y), std::min(width, bitmap.m_width), static_cast<std::size_t>(i) * stride,
             bytes_per_pixel);
        ++copied;
    }
    cairo_surface_mark_dirty(bitmap.m_surface);
    return copied;
}

}  // namespace

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage) {
    auto bitmap = gdi::Lookup<Bitmap>(handle);
    if (!bitmap || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!bits) {
        // Describe the bitmap, keeping a top-down request top-down.
        bool top_down = info->bmiHeader.biHeight < 0;
        // Without a buffer this is a query. The header is filled in so that it can be passed back
        // for the real transfer; a 24-bit request is kept and any other depth becomes 32.
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = bitmap->m_width;
        info->bmiHeader.biHeight = top_down ? -bitmap->m_height : bitmap->m_height;
        info->bmiHeader.biPlanes = 1;
        if (info->bmiHeader.biBitCount != 24) {
            info->bmiHeader.biBitCount = 32;
        }
        info->bmiHeader.biCompression = BI_RGB;
        info->bmiHeader.biSizeImage = static_cast<DWORD>(
            ((bitmap->m_width * (info->bmiHeader.biBitCount / 8) + 3) / 4) * 4 * bitmap->m_height);
        return bitmap->m_height;
    }
    auto* out = static_cast<BYTE*>(bits);
    return TransferScanLines(*bitmap, start, lines, info,
                             [&](Pixel* row, int width, std::size_t offset, int bpp) {
                                 for (int x = 0; x < width; ++x) {
                                     BYTE px[4];
                                     gdi::PixelToBgra(row[x], px);
                                     // PixelToBgra yields four bytes, and copying bpp of them
                                     // drops the fourth for 24-bit output.
                                     std::memcpy(out + offset + x * bpp, px, bpp);
                                 }
                             });
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    auto bitmap = gdi::Lookup<Bitmap>(handle);
    if (!bitmap || !info || !bits || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto* in = static_cast<const BYTE*>(bits);
    bool mono = bitmap->IsMono();
    return TransferScanLines(
        *bitmap, start, lines, info, [&](Pixel* row, int width, std::size_t offset, int bpp) {
            for (int x = 0; x < width; ++x) {
                const BYTE* p = in + offset + x * bpp;
                // 24-bit input carries no alpha, so it is made opaque.
                Pixel px = bpp == 4 ? gdi::PixelFromBgra(p)
                                    : gdi::kAlphaMask | p[0] | (p[1] << 8) | (p[2] << 16);
                // A 1-bit bitmap also stores full pixels, so incoming colours are reduced here to
                // the two that it may hold.
                row[x] = mono ? gdi::MonoPixelFor(gdi::ColorRefFromPixel(px)) : px;
            }
        });
}

// Checks the handle and pointer, but fails without setting the last error.
BOOL GetBitmapDimensionEx(HBITMAP handle, SIZE* size) {
    auto bitmap = gdi::Lookup<Bitmap>(handle);
    if (!bitmap || !size) {
        return FALSE;
    }
    *size = SIZE{0, 0};  // the physical dimension that SetBitmapDimensionEx would set
    return TRUE;
}
