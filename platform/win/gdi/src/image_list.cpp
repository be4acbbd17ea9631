// Image lists: each image keeps its own colour pixels, mask and whether its alpha counts.
// Colours are reduced to the list's depth as they come in (16 colours, the halftone palette,
// or opaque true colour); only 32-bit lists keep alpha.
#include <array>

#include "base/error.h"
#include "dc_impl.h"
#include "icon_impl.h"
#include "win/image_list.h"
#include "win/sys_color.h"

namespace gdi {
namespace {

// One cell of a list. Both vectors hold cx * cy items, row by row from the top, and share one
// index per pixel.
struct Image {
    std::vector<Pixel> color;  // plain ARGB
    std::vector<BYTE> mask;    // 1 where transparent
    // Set by Finish. When false, the colours have full alpha and only the mask makes pixels
    // transparent.
    bool alpha = false;
};

// The object behind an HIMAGELIST. All its images have the same size, and the two strip bitmaps
// are a cache of m_images that must be dropped whenever the images change.
struct ImageList : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::kImageList;
    ImageList() : GdiObject(kKind) {}
    ~ImageList() override { DropInfoBitmaps(); }

    int m_cx = 0;
    int m_cy = 0;
    UINT m_flags = 0;
    int m_grow = 1;
    // CLR_NONE means no background: masked pixels leave the target as it is.
    COLORREF m_bk_color = CLR_NONE;
    std::vector<Image> m_images;
    // Image index for each overlay number, stored at number - 1; -1 marks an unused slot.
    std::array<int, 15> m_overlays{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    HBITMAP m_info_image = nullptr;  // the strips ImageList_GetImageInfo hands out
    HBITMAP m_info_mask = nullptr;

    bool Masked() const { return m_flags & ILC_MASK; }
    // Drops the lowest bit, which is ILC_MASK, so the result compares directly with the ILC_COLOR
    // constants.
    UINT Depth() const { return m_flags & 0xFE; }
    // Pixels in one image.
    std::size_t Count() const { return static_cast<std::size_t>(m_cx) * m_cy; }

    // The list owns the strips, so handles given out by ImageList_GetImageInfo are no longer
    // registered after this. Nulling the fields makes the next request rebuild them, and a second
    // call does nothing.
    void DropInfoBitmaps() {
        for (HBITMAP* b : {&m_info_image, &m_info_mask}) {
            if (*b) {
                UnregisterObject(*b);
                *b = nullptr;
            }
        }
    }

    // Reduces colours to the depth and decides whether alpha counts.
    void Finish(Image& image) const {
        UINT depth = Depth();
        // Decided before the loop, because the loop overwrites the alpha values being tested.
        image.alpha =
            depth == ILC_COLOR32 && AlphaIsMeaningful(image.color.data(), image.color.size());
        for (Pixel& p : image.color) {
            if (depth == ILC_COLOR4) {
                p = QuantizeTo16Colors(p | kAlphaMask);
            } else if (depth == ILC_COLOR8) {
                p = QuantizeToHalftone(p | kAlphaMask);
            } else if (!image.alpha) {
                p |= kAlphaMask;
            }
        }
        if (!Masked()) {
            // Lists without ILC_MASK keep a mask of zeros, so other code can index it without
            // asking.
            std::fill(image.mask.begin(), image.mask.end(), 0);
        }
    }
};

std::shared_ptr<ImageList> LookupList(HIMAGELIST handle) {
    return Lookup<ImageList>(handle);
}

// The pixels of image `index` of a strip bitmap (top-down, cx × cy; outside the bitmap black).
std::vector<Pixel> Cut(const Bitmap& bitmap, int index, int cx, int cy) {
    // Starting from black covers cells that reach past the right or bottom edge of the bitmap.
    std::vector<Pixel> out(static_cast<std::size_t>(cx) * cy, kOpaqueBlack);
    // Cairo may hold pending drawing; it must reach memory before the rows are read directly.
    cairo_surface_flush(bitmap.m_surface);
    for (int y = 0; y < std::min(cy, bitmap.m_height); ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = 0; x < cx; ++x) {
            int sx = index * cx + x;
            if (sx < bitmap.m_width) {
                out[static_cast<std::size_t>(y) * cx + x] = row[sx];
            }
        }
    }
    return out;
}

// Images cut from a bitmap, with masks from a mask bitmap (white is transparent) or a colour.
std::vector<Image> CutImages(const ImageList& list, const Bitmap& bitmap, const Bitmap* mask,
                             const COLORREF* mask_color) {
    // Only whole cells count: a bitmap 100 wide with 32-pixel images gives 3, and the last 4
    // columns are dropped. A bitmap narrower than one cell still gives one image, padded with
    // black.
    int count = std::max(1, bitmap.m_width / list.m_cx);
    std::vector<Image> images;
    for (int i = 0; i < count; ++i) {
        Image image;
        image.color = Cut(bitmap, i, list.m_cx, list.m_cy);
        image.mask.assign(image.color.size(), 0);
        if (mask) {
            // The mask is cut at the same cell as the colours. Where the mask bitmap is too small,
            // Cut returns black, which means opaque here.
            std::vector<Pixel> bits = Cut(*mask, i, list.m_cx, list.m_cy);
            for (std::size_t k = 0; k < bits.size(); ++k) {
                image.mask[k] = SameRgb(bits[k], kOpaqueWhite) ? 1 : 0;
            }
        } else if (mask_color) {
            // Pixels of the mask colour become transparent, and black (clear, with alpha) under
            // the mask, as Windows leaves them.
            bool alpha = AlphaIsMeaningful(image.color.data(), image.color.size());
            Pixel key = PixelFromColorRef(*mask_color);
            for (std::size_t k = 0; k < image.color.size(); ++k) {
                // The key is compared with the original colours; after Finish, quantized colours
                // might no longer match it.
                if (SameRgb(image.color[k], key)) {
                    image.mask[k] = 1;
                    image.color[k] = alpha ? 0 : kOpaqueBlack;
                }
            }
        }
        // Comes last, since it reduces the colours and clears the mask of lists that have none.
        list.Finish(image);
        images.push_back(std::move(image));
    }
    return images;
}

// Scales an icon to the list's image size by taking the nearest source pixel, without smoothing,
// so that colour and mask stay aligned.
Image ImageFromIcon(const ImageList& list, const Icon& icon) {
    Image image;
    std::size_t n = list.Count();
    image.color.resize(n);
    image.mask.resize(n);
    for (int y = 0; y < list.m_cy; ++y) {
        // The integer division rounds down and stays below the icon's height: from 32 rows to 16,
        // row 5 reads row 10; from 16 to 32, row 5 reads row 2.
        int iy = y * icon.m_height / list.m_cy;
        for (int x = 0; x < list.m_cx; ++x) {
            int ix = x * icon.m_width / list.m_cx;
            std::size_t from = static_cast<std::size_t>(iy) * icon.m_width + ix;
            std::size_t to = static_cast<std::size_t>(y) * list.m_cx + x;
            image.color[to] = icon.m_color[from];
            image.mask[to] = icon.m_mask[from];
            if (!icon.m_alpha) {
                image.color[to] |= kAlphaMask;
            }
        }
    }
    list.Finish(image);
    return image;
}

// Weighted average of each colour channel, with an opaque result. For 200 over 100 at a share of
// 64 it gives (200 * 64 + 100 * 191 + 127) / 255 = 125.
Pixel Mix(Pixel top, Pixel bottom, unsigned top_share /* of 255 */) {
    auto mix = [top_share](unsigned s, unsigned t) {
        return (s * top_share + t * (255 - top_share) + 127) / 255;
    };
    return kAlphaMask | mix((top >> 16) & 0xFF, (bottom >> 16) & 0xFF) << 16 |
           mix((top >> 8) & 0xFF, (bottom >> 8) & 0xFF) << 8 | mix(top & 0xFF, bottom & 0xFF);
}

// Paints one image pixel by pixel, choosing for each between colour, background and the existing
// target. The arguments dx and dy crop the image; they do not scale it.
void DrawImage(const ImageList& list, const Image& image, const Dc& dc, int x, int y, int dx,
               int dy, COLORREF background, COLORREF foreground, UINT style) {
    PixelWriter writer(dc);
    if (!writer.Valid()) {
        return;
    }
    POINT origin = dc.ToSurface(x, y);
    bool transparent = list.Masked() && (background == CLR_NONE || (style & ILD_TRANSPARENT));
    Pixel bk = dc.PixelFor(background == CLR_NONE ? 0 : background);
    // Share of the foreground colour out of 255: about a half or a quarter. If both styles are
    // given, the half wins.
    unsigned blend = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
    Pixel fg = PixelFromColorRef(foreground == CLR_DEFAULT || foreground == CLR_NONE
                                     ? GetSysColor(COLOR_HIGHLIGHT)
                                     : foreground);
    // The area is never larger than the image, so the index k below stays inside its vectors.
    RECT area{origin.x, origin.y, origin.x + std::min(dx, list.m_cx),
              origin.y + std::min(dy, list.m_cy)};
    for (const RECT& clip : writer.Clip()) {
        // Clip rectangles and area are both in surface coordinates, hence the conversion of x and
        // y above.
        RECT r = IntersectRects(clip, area);
        for (LONG sy = r.top; sy < r.bottom; ++sy) {
            Pixel* row = writer.At(0, sy);
            for (LONG sx = r.left; sx < r.right; ++sx) {
                std::size_t k =
                    static_cast<std::size_t>(sy - origin.y) * list.m_cx + (sx - origin.x);
                bool masked = list.Masked() && image.mask[k];
                Pixel& d = row[sx];
                // ILD_MASK alone draws the mask itself: white where transparent, black elsewhere.
                // Background and blending play no part.
                if ((style & ILD_MASK) && !(style & ILD_IMAGE)) {
                    d = masked ? kOpaqueWhite : kOpaqueBlack;
                    continue;
                }
                Pixel color = image.color[k];
                // Alpha images are mixed by their own alpha and do not consult the mask. ILD_IMAGE
                // turns this off, and the pixel then follows the mask branch.
                if (image.alpha && !(style & ILD_IMAGE)) {
                    Pixel under = transparent ? d : bk;
                    color = Mix(color, under, AlphaOf(color));
                } else if (masked) {
                    if (transparent) {
                        continue;
                    }
                    color = bk;
                }
                // Background showing through the mask is not tinted; images with alpha are blended
                // at every pixel.
                if (blend && !(masked && !image.alpha)) {
                    color = Mix(fg, color, blend);
                }
                // On a monochrome target the pixel is reduced to one of its two colours; otherwise
                // it is written opaque.
                d = dc.TargetIsMono() ? MonoPixelFor(ColorRefFromPixel(color))
                                      : (color | kAlphaMask);
            }
        }
    }
}

}  // namespace
}  // namespace gdi

using gdi::LookupList;

// The new list is empty whatever the value of initial, which only reserves room. Sizes above 4096
// are refused, which also keeps cx * cy small.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096 || initial < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<gdi::ImageList>();
    list->m_cx = cx;
    list->m_cy = cy;
    list->m_flags = flags;
    list->m_grow = std::max(1, grow);
    list->m_images.reserve(static_cast<std::size_t>(initial));
    return gdi::Register<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    // Looked up as an image list first, because UnregisterObject also accepts other objects, such
    // as the strip bitmaps.
    if (!LookupList(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return gdi::UnregisterObject(handle) ? TRUE : FALSE;
}

// Returns 0 for a bad handle as well as for an empty list.
int ImageList_GetImageCount(HIMAGELIST handle) {
    auto list = LookupList(handle);
    return list ? static_cast<int>(list->m_images.size()) : 0;
}

// Shrinking drops images from the end; growing appends opaque black ones with an empty mask.
// Counts above 1,048,576 are refused.
BOOL ImageList_SetImageCount(HIMAGELIST handle, UINT count) {
    auto list = LookupList(handle);
    if (!list || count > (1u << 20)) {
        return FALSE;
    }
    gdi::Image blank;
    blank.color.assign(list->Count(), gdi::kOpaqueBlack);
    blank.mask.assign(list->Count(), 0);
    list->m_images.resize(count, blank);
    list->DropInfoBitmaps();
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    auto list = LookupList(handle);
    if (!list || !cx || !cy) {
        return FALSE;
    }
    *cx = list->m_cx;
    *cy = list->m_cy;
    return TRUE;
}

namespace {

// Shared by ImageList_Add and ImageList_AddMasked. Appends each cell of the bitmap and returns the
// index of the first, or -1 on failure. A mask handle that cannot be found is an error, while a
// null one means no mask.
int AddImages(HIMAGELIST handle, HBITMAP image, HBITMAP mask, const COLORREF* mask_color) {
    auto list = LookupList(handle);
    auto bitmap = gdi::Lookup<gdi::Bitmap>(image);
    auto mask_bitmap = mask ? gdi::Lookup<gdi::Bitmap>(mask) : nullptr;
    if (!list || !bitmap || (mask && !mask_bitmap)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    int first = static_cast<int>(list->m_images.size());
    for (gdi::Image& each : gdi::CutImages(*list, *bitmap, mask_bitmap.get(), mask_color)) {
        list->m_images.push_back(std::move(each));
    }
    list->DropInfoBitmaps();
    return first;
}

}  // namespace

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    return AddImages(list, image, mask, nullptr);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_color) {
    return AddImages(list, image, nullptr, &mask_color);
}

// Takes only the first cell of the bitmap, even if it is wide enough for several. CutImages
// returns at least one image, so front() is valid.
BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask) {
    auto list = LookupList(handle);
    auto bitmap = gdi::Lookup<gdi::Bitmap>(image);
    auto mask_bitmap = mask ? gdi::Lookup<gdi::Bitmap>(mask) : nullptr;
    if (!list || !bitmap || index < 0 || index >= static_cast<int>(list->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<gdi::Image> images = gdi::CutImages(*list, *bitmap, mask_bitmap.get(), nullptr);
    list->m_images[index] = std::move(images.front());
    list->DropInfoBitmaps();
    return TRUE;
}

// Index -1 appends the icon; any other valid index overwrites that image. Returns the index used,
// or -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon_handle) {
    auto list = LookupList(handle);
    auto icon = gdi::Lookup<gdi::Icon>(icon_handle);
    if (!list || !icon || index < -1 || index >= static_cast<int>(list->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    gdi::Image image = gdi::ImageFromIcon(*list, *icon);
    list->DropInfoBitmaps();
    if (index == -1) {
        list->m_images.push_back(std::move(image));
        return static_cast<int>(list->m_images.size()) - 1;
    }
    list->m_images[index] = std::move(image);
    return index;
}

// Index -1 removes all images. Removing a single one shifts the later images down by one index.
BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    auto list = LookupList(handle);
    if (!list || index < -1 || index >= static_cast<int>(list->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (index == -1) {
        list->m_images.clear();
    } else {
        list->m_images.erase(list->m_images.begin() + index);
    }
    list->DropInfoBitmaps();
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST handle, int index, UINT) {
    auto list = LookupList(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const gdi::Image& image = list->m_images[index];
    auto icon = std::make_shared<gdi::Icon>();
    icon->m_width = list->m_cx;
    icon->m_height = list->m_cy;
    icon->m_color = image.color;
    icon->m_mask = image.mask;
    // Images with meaningful alpha keep their colours under the mask.
    if (!image.alpha) {
        // Icons are drawn AND mask then XOR colour: masked pixels must be black.
        for (std::size_t k = 0; k < icon->m_color.size(); ++k) {
            if (icon->m_mask[k]) {
                icon->m_color[k] = gdi::kOpaqueBlack;
            }
        }
    }
    return gdi::RegisterIcon(icon);
}

// Describes an image as a rectangle in a horizontal strip of all images. The strips are built on
// the first request and reused until the list changes. The list owns both handles, so callers must
// not delete them.
BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info) {
    auto list = LookupList(handle);
    if (!list || !info || index < 0 || index >= static_cast<int>(list->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!list->m_info_image) {
        int count = static_cast<int>(list->m_images.size());
        std::vector<gdi::Pixel> color(static_cast<std::size_t>(count) * list->Count());
        std::vector<gdi::Pixel> mask(color.size());
        int width = count * list->m_cx;
        for (int i = 0; i < count; ++i) {
            for (int y = 0; y < list->m_cy; ++y) {
                for (int x = 0; x < list->m_cx; ++x) {
                    std::size_t from = static_cast<std::size_t>(y) * list->m_cx + x;
                    // With 3 images of 16 pixels the strip is 48 wide: image 2, row 1, column 0
                    // moves from index 16 to 48 + 32 = 80.
                    std::size_t to = static_cast<std::size_t>(y) * width + i * list->m_cx + x;
                    color[to] = list->m_images[i].color[from];
                    mask[to] = list->m_images[i].mask[from] ? gdi::kOpaqueWhite : gdi::kOpaqueBlack;
                }
            }
        }
        // Depths other than 4 and 8 bits all use a 32-bit strip.
        int depth = list->Depth() == ILC_COLOR4 ? 4 : list->Depth() == ILC_COLOR8 ? 8 : 32;
        list->m_info_image =
            gdi::RegisterBitmap(gdi::MakeBitmapFromPixels(width, list->m_cy, depth, color.data()));
        list->m_info_mask =
            list->Masked()
                ? gdi::RegisterBitmap(gdi::MakeBitmapFromPixels(width, list->m_cy, 1, mask.data()))
                : nullptr;
    }
    info->hbmImage = list->m_info_image;
    info->hbmMask = list->m_info_mask;
    info->rcImage = RECT{index * list->m_cx, 0, (index + 1) * list->m_cx, list->m_cy};
    return TRUE;
}

// Returns the previous colour. CLR_NONE can mean a bad handle or that no colour was set.
COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
    auto list = LookupList(handle);
    return list ? std::exchange(list->m_bk_color, color) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
    auto list = LookupList(handle);
    return list ? list->m_bk_color : CLR_NONE;
}

// Overlay numbers run from 1 to 15, and -1 as the image clears the slot. The image index is not
// compared with the count here; ImageList_DrawEx does that when drawing.
BOOL ImageList_SetOverlayImage(HIMAGELIST handle, int image, int overlay) {
    auto list = LookupList(handle);
    if (!list || overlay < 1 || overlay > 15 || image < -1) {
        return FALSE;
    }
    list->m_overlays[overlay - 1] = image;
    return TRUE;
}

// Draws the image, then the overlay named in the style on top of it. Zero or negative dx and dy
// mean the full image size.
BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style) {
    auto list = LookupList(handle);
    auto dc = gdi::LookupDc(hdc);
    if (!list || !dc || index < 0 || index >= static_cast<int>(list->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dx <= 0) {
        dx = list->m_cx;
    }
    if (dy <= 0) {
        dy = list->m_cy;
    }
    // The list's own colour may be CLR_NONE, which makes a masked list draw transparently.
    if (background == CLR_DEFAULT) {
        background = list->m_bk_color;
    }
    gdi::DrawImage(*list, list->m_images[index], *dc, x, y, dx, dy, background, foreground, style);
    // The overlay number sits in bits 8 to 11: a style containing 0x300 selects overlay 3, stored
    // in slot 2. Zero means no overlay.
    int overlay = static_cast<int>((style & ILD_OVERLAYMASK) >> 8);
    if (overlay >= 1) {
        int image = list->m_overlays[overlay - 1];
        if (image >= 0 && image < static_cast<int>(list->m_images.size())) {
            // Fixed arguments keep the overlay free of the main image's background and blend
            // styles, so it stays clear on a highlighted image.
            gdi::DrawImage(*list, list->m_images[image], *dc, x, y, dx, dy, CLR_NONE, foreground,
                           ILD_TRANSPARENT);
        }
    }
    return TRUE;
}

// Full size, with the list's background colour; a blend style uses the system highlight colour.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}
