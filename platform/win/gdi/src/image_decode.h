// Decoders of the image formats resource modules carry: BMP (a file, or a bare DIB as inside
// .ico entries), PNG and ICO/CUR. They never trust sizes or offsets in the data.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "pixels.h"
#include "win/types.h"

namespace gdi {

struct DecodedImage {
    int width = 0;
    int height = 0;
    bool mono = false;          // a 1-bit image with a black and white palette
    std::vector<Pixel> pixels;  // plain ARGB, rows top-down
};

// A BMP file (with BITMAPFILEHEADER).
std::optional<DecodedImage> DecodeBmpFile(std::span<const BYTE> data);
std::optional<DecodedImage> DecodePng(std::span<const BYTE> data);
bool IsPng(std::span<const BYTE> data);

struct DecodedIcon {
    DecodedImage color;
    std::vector<BYTE> mask;  // 1 where transparent, width × height, rows top-down
    POINT hotspot;           // cursors
    bool cursor = false;
};

// The entry of an .ico/.cur file that suits the desired size best (0: the one nearest 32×32).
std::optional<DecodedIcon> DecodeIco(std::span<const BYTE> data, int desired_width,
                                     int desired_height);

}  // namespace gdi
