/*
 * Turns a drawing file into a square 32-bit bitmap. The embedded picture is tried first, and the
 * whole file is parsed and its model space rendered only when there is none to use. Both ways draw
 * on a cairo surface that shares its memory with the DIB section, so what cairo draws needs no
 * copying into the bitmap. Magenta is replaced after the drawing, because either way of drawing
 * can produce it. The surface goes before the bitmap is handed out, since it only borrows the
 * pixels.
 */
#include "item_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/error.h"
#include "drawing/dxf_reader.h"
#include "drawing/renderer.h"
#include "drawing/thumbnail.h"
#include "drawing/thumbnail_reader.h"
#include "fs/paths.h"
#include "win/gdi.h"

namespace drawings {
namespace {

constexpr int kLargestThumbnail = 1024;

// Draws the embedded picture fitted into the square of the canvas, centred on white, with its
// aspect kept. Shrinking averages the source pixels each thumbnail pixel covers (a box filter,
// which for the usual whole factors such as 128 to 32 is exact); enlarging repeats pixels.
void DrawPicture(cairo_surface_t* canvas, cairo_surface_t* picture, int size) {
    // The loops below read and write the pixels directly, so cairo must first finish what it has
    // pending on both surfaces.
    cairo_surface_flush(canvas);
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    const unsigned char* src = cairo_image_surface_get_data(picture);
    const int src_stride = cairo_image_surface_get_stride(picture);
    unsigned char* dst = cairo_image_surface_get_data(canvas);
    const int dst_stride = cairo_image_surface_get_stride(canvas);
    // The smaller ratio lets the longer side fill the square. A 200 x 100 picture at size 32 has
    // scale 0.16 and becomes 32 x 16, with left 0 and top 8. The clamp keeps a very thin picture
    // at least one pixel wide or high: 2000 x 10 would otherwise round to height 0 and divide by
    // zero below.
    const double scale = std::min(double(size) / w, double(size) / h);
    const int out_w = std::clamp(static_cast<int>(std::lround(w * scale)), 1, size);
    const int out_h = std::clamp(static_cast<int>(std::lround(h * scale)), 1, size);
    const int left = (size - out_w) / 2, top = (size - out_h) / 2;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dst_stride);
        for (int x = 0; x < size; ++x) {
            const int ox = x - left, oy = y - top;
            if (ox < 0 || oy < 0 || ox >= out_w || oy >= out_h) {
                row[x] = 0xFFFFFFFF;
                continue;
            }
            // The source pixels [x0, x1) x [y0, y1) this pixel covers, at least one.
            const int x0 = ox * w / out_w, y0 = oy * h / out_h;
            // When enlarging, both divisions can give the same number, and the +1 keeps one source
            // pixel in the range, so n is never 0. From 128 to 32, pixel 5 covers the source
            // columns 20 to 23.
            const int x1 = std::max(x0 + 1, (ox + 1) * w / out_w);
            const int y1 = std::max(y0 + 1, (oy + 1) * h / out_h);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const auto* line =
                    reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(sy) * src_stride);
                for (int sx = x0; sx < x1; ++sx) {
                    r += (line[sx] >> 16) & 0xFF;
                    g += (line[sx] >> 8) & 0xFF;
                    b += line[sx] & 0xFF;
                    ++n;
                }
            }
            // The source's alpha byte is not read; the result is opaque.
            row[x] = 0xFF000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    // Tells cairo that the pixels changed behind its back, so that it keeps no stale copy.
    cairo_surface_mark_dirty(canvas);
}

constexpr uint32_t kMaskColour = 0xFF00FF;
constexpr uint32_t kNearMaskColour = 0xFE00FE;

}  // namespace

void KeepOffTheMaskColour(cairo_surface_t* canvas, int size) {
    cairo_surface_flush(canvas);
    unsigned char* data = cairo_image_surface_get_data(canvas);
    const int stride = cairo_image_surface_get_stride(canvas);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < size; ++x) {
            // The alpha byte is left out of the comparison and kept in the result; only red and
            // blue drop by one step.
            if ((row[x] & 0xFFFFFF) == kMaskColour)
                row[x] = (row[x] & 0xFF000000u) | kNearMaskColour;
        }
    }
    cairo_surface_mark_dirty(canvas);
}

namespace {

// The embedded picture, decoded; null when the file has none that decodes.
cairo_surface_t* EmbeddedPicture(const std::string& host_path) {
    std::optional<std::vector<uint8_t>> bitmap = drawing::ReadDxfThumbnailFile(host_path);
    return bitmap ? drawing::DecodeThumbnail(*bitmap) : nullptr;
}

}  // namespace

HBITMAP CreateCanvasBitmap(int width, int height, cairo_surface_t** surface) {
    *surface = nullptr;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as cairo lays its rows
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    // A row of 32-bit pixels is already a multiple of four bytes, as a DIB requires, so width * 4
    // is the stride on both sides. The surface does not own the memory: it belongs to the bitmap.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(bits), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    // Cairo reports failure through the status of a surface object, not through a null pointer,
    // and that object is destroyed like any other.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        DeleteObject(bitmap);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    *surface = s;
    return bitmap;
}

HBITMAP DrawingThumbnail(const std::u16string& drawing_path, int size) {
    if (size < 1 || size > kLargestThumbnail) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<std::string> host_path = fs::WindowsPathToHost(drawing_path);
    if (!host_path)
        return nullptr;  // the path's own error is set
    // The embedded picture needs only the end of the file; a rendering needs all of it.
    cairo_surface_t* picture = EmbeddedPicture(*host_path);
    std::optional<drawing::ReadResult> read;
    if (!picture) {
        read = drawing::ReadDxfFile(*host_path);
        // No picture and no bitmap exist at this point, so returning leaves nothing to release.
        if (!read->Ok()) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    cairo_surface_t* surface = nullptr;
    HBITMAP bitmap = CreateCanvasBitmap(size, size, &surface);
    if (bitmap) {
        if (picture) {
            DrawPicture(surface, picture, size);
        } else {
            cairo_t* cr = cairo_create(surface);
            drawing::RenderOptions options;
            options.width = options.height = size;
            options.margin = size / 16.0;
            drawing::RenderModelSpace(cr, read->drawing, options);
            cairo_destroy(cr);
        }
        KeepOffTheMaskColour(surface, size);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    // Reached also when the bitmap could not be made, so the picture is released either way.
    if (picture)
        cairo_surface_destroy(picture);
    return bitmap;
}

}  // namespace drawings
