#include "block_images.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "drawing/renderer.h"
#include "item_thumbnail.h"
#include "win/gdi.h"
#include "win/image_list.h"

namespace drawings {
namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Light strokes (yellow, cyan... which the light background leaves as they are) would vanish
// on the white of a small icon: their pixels are darkened to a luminance that shows, hue kept.
// Pale pixels of little colour (white, the soft edges of dark strokes) stay.
void DarkenLightStrokes(cairo_surface_t* canvas, int size) {
    constexpr double kLightest = 150, kShown = 110;
    cairo_surface_flush(canvas);
    unsigned char* data = cairo_image_surface_get_data(canvas);
    const int stride = cairo_image_surface_get_stride(canvas);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < size; ++x) {
            const uint32_t p = row[x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            const int spread = std::max({r, g, b}) - std::min({r, g, b});
            if (luma <= kLightest || spread < 96)
                continue;
            const double k = kShown / luma;
            const auto scaled = [k](int c) { return static_cast<uint32_t>(c * k); };
            row[x] = (p & 0xFF000000u) | scaled(r) << 16 | scaled(g) << 8 | scaled(b);
        }
    }
    cairo_surface_mark_dirty(canvas);
}

// The block's picture as a bitmap the caller deletes; null when it draws nothing.
HBITMAP RenderBlockBitmap(const drawing::Drawing& drawing, const std::u16string& name, int size) {
    cairo_surface_t* surface = nullptr;
    HBITMAP bitmap = CreateCanvasBitmap(size, size, &surface);
    if (!bitmap)
        return nullptr;
    cairo_t* cr = cairo_create(surface);
    drawing::RenderOptions options;
    options.width = options.height = size;
    options.margin = size / 16.0;
    options.background = drawing::Background::Light;
    const bool drawn = drawing::RenderBlock(cr, drawing, name, options);
    cairo_destroy(cr);
    if (drawn) {
        DarkenLightStrokes(surface, size);
        KeepOffTheMaskColour(surface, size);
    }
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

}  // namespace

HIMAGELIST CreateBlockImageList(const drawing::Drawing& drawing,
                                const std::vector<std::u16string>& names, int size,
                                std::vector<int>* positions) {
    positions->assign(names.size(), -1);
    HIMAGELIST list = nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        HBITMAP bitmap = RenderBlockBitmap(drawing, names[i], size);
        if (!bitmap)
            continue;  // nothing drawn: the block keeps the generic icon
        if (!list)
            list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 0, 16);
        const int added = list ? ImageList_AddMasked(list, bitmap, kTransparent) : -1;
        DeleteObject(bitmap);
        if (added < 0) {
            if (list)
                ImageList_Destroy(list);
            positions->assign(names.size(), -1);
            return nullptr;
        }
        (*positions)[i] = added;
    }
    return list;
}

}  // namespace drawings
