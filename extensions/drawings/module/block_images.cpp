#include "block_images.h"

#include <cairo.h>

#include "drawing/renderer.h"
#include "item_thumbnail.h"
#include "win/gdi.h"
#include "win/image_list.h"

namespace drawings {
namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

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
    if (drawn)
        KeepOffTheMaskColour(surface, size);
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
