/*
 * Turns an "AVI" resource into a bitmap and its frame geometry: a BlobReader takes the four
 * leading DWORDs, and the image file is decoded from wherever the reader then stands.
 */
#include "win/animation_strip.h"

#include "base/error.h"
#include "blob_reader.h"
#include "win/bitmap.h"
#include "win/gdi_objects.h"
#include "win/image_data.h"
#include "win/resource.h"
#include "win/resource_format.h"

namespace win {

std::optional<AnimationStrip> LoadAnimationStrip(HINSTANCE instance, LPCWSTR id) {
    const auto data = ResourceBytes(instance, resource_format::kAnimationType, id);
    if (!data) {
        return std::nullopt;
    }
    BlobReader in(*data);
    AnimationStrip strip;
    strip.frame_width = static_cast<int>(in.U32());
    strip.frame_height = static_cast<int>(in.U32());
    strip.frame_count = static_cast<int>(in.U32());
    strip.frame_delay_ms = in.U32();
    // A stored size or count above 0x7FFFFFFF turns negative in the cast to int, so the tests for
    // <= 0 refuse it too. The delay is not checked: zero passes.
    if (in.Failed() || strip.frame_width <= 0 || strip.frame_height <= 0 ||
        strip.frame_count <= 0) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    strip.bitmap = gdi::CreateBitmapFromImageData(data->subspan(in.Position()));
    if (!strip.bitmap) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    // The strip must hold the frames the header promises.
    BITMAP info;
    // Frames lie side by side and the division rounds down: a strip 100 pixels wide with 16-pixel
    // frames holds 6, so a count of 7 is refused, while spare columns on the right are accepted.
    if (!GetObjectW(strip.bitmap, sizeof info, &info) || info.bmHeight != strip.frame_height ||
        info.bmWidth / strip.frame_width < strip.frame_count) {
        DeleteObject(strip.bitmap);
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return strip;
}

}  // namespace win
