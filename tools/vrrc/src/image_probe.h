// Checks the image files a script names and reads what the compiler needs from them: the size
// of a BMP or PNG image, and the images inside an ICO file. Pixels are not decoded here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vrrc {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// The size of a BMP file (any header version) or a PNG file; nothing, with the reason in
// *problem, when the data is neither or is cut short.
std::optional<ImageSize> ProbeImage(std::span<const std::uint8_t> data, std::string* problem);

// One image of an icon or cursor file, with its directory entry.
struct IconImage {
    std::uint8_t width = 0;  // 0 means 256
    std::uint8_t height = 0;
    std::uint8_t colour_count = 0;
    std::uint16_t planes = 0;         // a cursor's hot spot x
    std::uint16_t bit_count = 0;      // a cursor's hot spot y
    std::vector<std::uint8_t> bytes;  // a DIB (BITMAPINFOHEADER onwards) or a PNG file
};

enum class IconFileKind { kIcon = 1, kCursor = 2 };

// The images of an ICO (or CUR) file; nothing, with the reason in *problem, when it is not one.
std::optional<std::vector<IconImage>> ReadIconFile(std::span<const std::uint8_t> data,
                                                   IconFileKind kind, std::string* problem);

// The bits per pixel of an icon image: its DIB header's, or 32 for a PNG image.
int IconImageBitCount(std::span<const std::uint8_t> image);

}  // namespace vrrc
