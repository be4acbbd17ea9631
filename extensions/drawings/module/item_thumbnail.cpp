#include "item_thumbnail.h"

#include <algorithm>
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

// Draws the embedded picture fitted into the square, centred on white, with its aspect kept.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, int size) {
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const double scale = std::min(double(size) / w, double(size) / h);
    cairo_save(cr);
    cairo_translate(cr, (size - w * scale) / 2, (size - h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    // Shrinking averages what each pixel covers; enlarging keeps the pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             scale < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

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
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(bits), CAIRO_FORMAT_ARGB32, width, height, width * 4);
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
        if (!read->Ok()) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    cairo_surface_t* surface = nullptr;
    HBITMAP bitmap = CreateCanvasBitmap(size, size, &surface);
    if (bitmap) {
        cairo_t* cr = cairo_create(surface);
        if (picture) {
            DrawPicture(cr, picture, size);
        } else {
            drawing::RenderOptions options;
            options.width = options.height = size;
            options.margin = size / 16.0;
            drawing::RenderModelSpace(cr, read->drawing, options);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    if (picture)
        cairo_surface_destroy(picture);
    return bitmap;
}

}  // namespace drawings
