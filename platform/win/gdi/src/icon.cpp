// Icons: creation from bitmaps, copies, and drawing with the mask or the alpha channel.
#include "win/icon.h"
#include "base/error.h"
#include "dc_impl.h"
#include "icon_impl.h"
#include "win/sys_metrics.h"

namespace gdi {

// Builds icons from bitmaps, turns them back into bitmaps, copies them and draws them. Creation
// and copying both end in RegisterIcon, which decides from the colour pixels whether their alpha
// counts before it hands out the handle; a monochrome icon is never blended. DrawIconEx looks up
// the DC and the icon and settles size and flags, then DrawIconInto writes the pixels. Each icon
// has its own pixel vectors, so the source bitmaps can be deleted once it exists.
HICON RegisterIcon(std::shared_ptr<Icon> icon) {
    icon->m_alpha = !icon->m_mono && AlphaIsMeaningful(icon->m_color.data(), icon->m_color.size());
    return Register<HICON>(std::move(icon));
}

void DrawIconInto(const Dc& dc, const Icon& icon, int x, int y, int width, int height, UINT flags) {
    PixelWriter writer(dc);
    if (!writer.Valid() || width <= 0 || height <= 0) {
        return;
    }
    // Just the position is converted; width and height are used as surface pixels as they stand.
    POINT origin = dc.ToSurface(x, y);
    bool mono_target = dc.TargetIsMono();
    // With DI_MASK alone even an icon with alpha draws its plain mask, because blending needs the
    // image flag.
    bool blend = icon.m_alpha && (flags & DI_IMAGE);
    RECT area{origin.x, origin.y, origin.x + width, origin.y + height};
    for (const RECT& clip : writer.Clip()) {
        RECT r = IntersectRects(clip, area);
        for (LONG sy = r.top; sy < r.bottom; ++sy) {
            // Picks the nearest source row: a 4-row icon drawn 8 rows high reads row 3 * 4 / 8 = 1
            // at offset 3. Since r lies inside area, the offset stays below height and the row
            // below m_height. The long long keeps the product from overflowing.
            int iy =
                static_cast<int>((static_cast<long long>(sy - origin.y) * icon.m_height) / height);
            Pixel* row = writer.At(0, sy);
            for (LONG sx = r.left; sx < r.right; ++sx) {
                int ix = static_cast<int>((static_cast<long long>(sx - origin.x) * icon.m_width) /
                                          width);
                std::size_t k = static_cast<std::size_t>(iy) * icon.m_width + ix;
                Pixel color = icon.m_color[k];
                Pixel mask = icon.m_mask[k] ? kOpaqueWhite : kOpaqueBlack;
                Pixel& d = row[sx];
                if (blend) {
                    unsigned a = AlphaOf(color);
                    auto mix = [a](unsigned s, unsigned t) {
                        // Adding 127 rounds to nearest. With s = 255, t = 100 and a = 128 this is
                        // (32640 + 12700 + 127) / 255 = 178. An alpha of 0 gives back t exactly,
                        // and 255 gives s.
                        return (s * a + t * (255 - a) + 127) / 255;
                    };
                    d = kAlphaMask | mix((color >> 16) & 0xFF, (d >> 16) & 0xFF) << 16 |
                        mix((color >> 8) & 0xFF, (d >> 8) & 0xFF) << 8 |
                        mix(color & 0xFF, d & 0xFF);
                } else if ((flags & DI_NORMAL) == DI_NORMAL) {
                    // AND first, then XOR. A black mask clears the destination and leaves the
                    // colour; a white mask with black colour keeps the destination; a white mask
                    // with white colour inverts it. The colour's own alpha is stripped so that it
                    // can't disturb the XOR.
                    d = ((d & mask) ^ (color & kRgbMask)) | kAlphaMask;
                } else if (flags & DI_MASK) {
                    d = mask;
                } else if (flags & DI_IMAGE) {
                    d = color | kAlphaMask;
                }
                if (mono_target) {
                    // Converting comes last, after the pixel has its final colour, whichever
                    // branch produced it.
                    d = MonoPixelFor(ColorRefFromPixel(d));
                }
            }
        }
    }
}

namespace {

// The pixels of a bitmap, top-down.
std::vector<Pixel> PixelsOf(const Bitmap& bitmap, int width, int height) {
    // Pixels outside the bitmap stay opaque black, so a source smaller than the requested size is
    // padded instead of being read past its end. In a mask, that black means opaque.
    std::vector<Pixel> out(static_cast<std::size_t>(width) * height, kOpaqueBlack);
    // Cairo may still hold drawing that hasn't reached the pixel memory, which is read directly
    // below.
    cairo_surface_flush(bitmap.m_surface);
    for (int y = 0; y < std::min(height, bitmap.m_height); ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = 0; x < std::min(width, bitmap.m_width); ++x) {
            out[static_cast<std::size_t>(y) * width + x] = row[x];
        }
    }
    return out;
}

std::shared_ptr<Icon> LookupIcon(HICON handle) {
    return Lookup<Icon>(handle);
}

}  // namespace
}  // namespace gdi

HICON CreateIconIndirect(const ICONINFO* info) {
    auto mask = info ? gdi::Lookup<gdi::Bitmap>(info->hbmMask) : nullptr;
    auto color = info && info->hbmColor ? gdi::Lookup<gdi::Bitmap>(info->hbmColor) : nullptr;
    // A null info leaves mask null, which ends the test before info is read. A null hbmColor is
    // allowed and makes a monochrome icon, but a colour handle that doesn't resolve to a bitmap is
    // refused.
    if (!mask || (info->hbmColor && !color)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_shared<gdi::Icon>();
    icon->m_is_icon = info->fIcon != FALSE;
    icon->m_hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    icon->m_mono = !color;
    icon->m_width = color ? color->m_width : mask->m_width;
    // A 2×2 mask without colour makes a 2×1 icon. A mask one row high gives 0 and is refused
    // below.
    icon->m_height = color ? color->m_height : mask->m_height / 2;
    if (icon->m_height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::size_t count = static_cast<std::size_t>(icon->m_width) * icon->m_height;
    // A monochrome icon's mask is twice as tall: the AND mask over the XOR image.
    std::vector<gdi::Pixel> mask_pixels =
        gdi::PixelsOf(*mask, icon->m_width, icon->m_mono ? icon->m_height * 2 : icon->m_height);
    icon->m_mask.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Only white keeps the destination; other colours in the mask count as opaque.
        icon->m_mask[i] = gdi::SameRgb(mask_pixels[i], gdi::kOpaqueWhite) ? 1 : 0;
    }
    if (color) {
        icon->m_color = gdi::PixelsOf(*color, icon->m_width, icon->m_height);
        // The top byte is kept as alpha for 32-bit bitmaps alone. For other depths it is forced to
        // opaque before RegisterIcon inspects it.
        if (color->m_bits_per_pixel != 32) {
            for (gdi::Pixel& p : icon->m_color) {
                p |= gdi::kAlphaMask;
            }
        }
    } else {
        // The first count pixels were the AND half, so the XOR image starts right after them.
        icon->m_color.assign(mask_pixels.begin() + count, mask_pixels.end());
    }
    return gdi::RegisterIcon(icon);
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
    auto icon = gdi::LookupIcon(handle);
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::size_t count = icon->m_mask.size();
    // Rebuilds the layout that CreateIconIndirect reads, AND rows before XOR rows, so the result
    // can be passed straight back to it.
    std::vector<gdi::Pixel> mask(icon->m_mono ? 2 * count : count);
    for (std::size_t i = 0; i < count; ++i) {
        mask[i] = icon->m_mask[i] ? gdi::kOpaqueWhite : gdi::kOpaqueBlack;
    }
    if (icon->m_mono) {
        std::copy(icon->m_color.begin(), icon->m_color.end(), mask.begin() + count);
    }
    info->fIcon = icon->m_is_icon ? TRUE : FALSE;
    // An icon's hot spot is its centre; a cursor keeps its own.
    info->xHotspot = static_cast<DWORD>(icon->m_is_icon ? icon->m_width / 2 : icon->m_hotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->m_is_icon ? icon->m_height / 2 : icon->m_hotspot.y);
    // The bitmaps are newly made and belong to the caller, who has to delete them.
    info->hbmMask = gdi::RegisterBitmap(gdi::MakeBitmapFromPixels(
        icon->m_width, icon->m_mono ? icon->m_height * 2 : icon->m_height, 1, mask.data()));
    info->hbmColor = icon->m_mono ? nullptr
                                  : gdi::RegisterBitmap(gdi::MakeBitmapFromPixels(
                                        icon->m_width, icon->m_height, 32, icon->m_color.data()));
    return TRUE;
}

HICON CopyIcon(HICON handle) {
    auto icon = gdi::LookupIcon(handle);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // m_shared is left at false, so a copy of a system icon can really be destroyed. m_alpha isn't
    // copied either, because RegisterIcon works it out again.
    auto copy = std::make_shared<gdi::Icon>();
    copy->m_width = icon->m_width;
    copy->m_height = icon->m_height;
    copy->m_color = icon->m_color;
    copy->m_mask = icon->m_mask;
    copy->m_mono = icon->m_mono;
    copy->m_is_icon = icon->m_is_icon;
    copy->m_hotspot = icon->m_hotspot;
    copy->m_shape = icon->m_shape;
    return gdi::RegisterIcon(copy);
}

BOOL DestroyIcon(HICON handle) {
    auto icon = gdi::LookupIcon(handle);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reports success but keeps the handle registered, so other users of a shared icon are not
    // affected.
    if (icon->m_shared) {
        return TRUE;
    }
    return gdi::UnregisterObject(handle) ? TRUE : FALSE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH, UINT flags) {
    auto dc = gdi::LookupDc(hdc);
    auto icon = gdi::LookupIcon(handle);
    if (!dc || !icon) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (cx == 0) {
        // Zero means the system size with DI_DEFAULTSIZE and the icon's own size without it. Width
        // and height are settled separately.
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->m_is_icon ? SM_CXICON : SM_CXCURSOR)
                                      : icon->m_width;
    }
    if (cy == 0) {
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(icon->m_is_icon ? SM_CYICON : SM_CYCURSOR)
                                      : icon->m_height;
    }
    // DI_NORMAL is the mask and image bits together, so flags with neither of them draw both,
    // while DI_MASK or DI_IMAGE alone pass unchanged.
    if (!(flags & DI_NORMAL)) {
        flags |= DI_NORMAL;
    }
    gdi::DrawIconInto(*dc, *icon, x, y, cx, cy, flags);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

namespace gdi {

SIZE GetIconSize(HICON handle) {
    auto icon = LookupIcon(handle);
    // A handle that can't be found gives a size of 0×0.
    return icon ? SIZE{icon->m_width, icon->m_height} : SIZE{};
}

}  // namespace gdi
