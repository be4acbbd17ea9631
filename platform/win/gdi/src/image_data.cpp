// Bitmaps and icons from BMP, PNG and ICO/CUR data.
#include "win/image_data.h"
#include "base/error.h"
#include "icon_impl.h"
#include "image_decode.h"
#include "object_types.h"

namespace gdi {

namespace {

// Scales an icon image and mask to the size asked for, sampling the nearest pixel.
void ScaleIcon(DecodedIcon& icon, int width, int height) {
    // A size of 0 or less on one axis means the image's own size there. Nothing is done when that
    // holds for both axes or the size already fits.
    if ((width <= 0 && height <= 0) || (width == icon.color.width && height == icon.color.height)) {
        return;
    }
    width = width > 0 ? width : icon.color.width;
    height = height > 0 ? height : icon.color.height;
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * height);
    std::vector<BYTE> mask(pixels.size());
    for (int y = 0; y < height; ++y) {
        // Going from 32 rows to 24, the last row reads 23 * 32 / 24 = 30, so the index stays
        // inside the source.
        int sy = y * icon.color.height / height;
        for (int x = 0; x < width; ++x) {
            int sx = x * icon.color.width / width;
            std::size_t from = static_cast<std::size_t>(sy) * icon.color.width + sx;
            pixels[static_cast<std::size_t>(y) * width + x] = icon.color.pixels[from];
            mask[static_cast<std::size_t>(y) * width + x] = icon.mask[from];
        }
    }
    // This divides by the old size, so it must run before width and height are replaced below.
    icon.hotspot = POINT{icon.hotspot.x * width / icon.color.width,
                         icon.hotspot.y * height / icon.color.height};
    icon.color.width = width;
    icon.color.height = height;
    icon.color.pixels = std::move(pixels);
    icon.mask = std::move(mask);
}

}  // namespace

HBITMAP CreateBitmapFromImageData(std::span<const BYTE> data) {
    // Data that isn't PNG is tried as a BMP file, so unknown data fails there.
    std::optional<DecodedImage> image = IsPng(data) ? DecodePng(data) : DecodeBmpFile(data);
    if (!image) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // A two-colour image stays 1-bit; the others become 32-bit whatever their depth in the file.
    return RegisterBitmap(MakeBitmapFromPixels(image->width, image->height, image->mono ? 1 : 32,
                                               image->pixels.data()));
}

HICON CreateIconFromIcoData(std::span<const BYTE> data, int desired_width, int desired_height) {
    std::optional<DecodedIcon> decoded = DecodeIco(data, desired_width, desired_height);
    if (!decoded) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The size passed to DecodeIco needn't match an entry in the file, so the decoded image is
    // brought to the exact size here.
    ScaleIcon(*decoded, desired_width, desired_height);
    auto icon = std::make_shared<Icon>();
    icon->m_width = decoded->color.width;
    icon->m_height = decoded->color.height;
    icon->m_color = std::move(decoded->color.pixels);
    icon->m_mask = std::move(decoded->mask);
    icon->m_is_icon = !decoded->cursor;
    icon->m_hotspot = decoded->hotspot;
    return RegisterIcon(icon);
}

}  // namespace gdi
