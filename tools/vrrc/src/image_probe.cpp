/*
 * Recognises BMP, PNG, ICO and CUR data by its leading bytes and reads sizes and bit depths from
 * the headers. ProbeImage hands a PNG to ProbePng and a BMP, past its file header, to
 * ProbeDibHeader; ReadIconFile walks the icon directory and puts each image that is not a PNG
 * through ProbeDibHeader too. The little- and big-endian readers do no bounds checks, so their
 * callers compare the data's size first. A failure returns nothing and leaves the reason in
 * *problem.
 */
#include "image_probe.h"

#include <algorithm>
#include <array>

namespace vrrc {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The caller guarantees that at + 1 lies inside d. The bytes 0x34 0x12 give 0x1234.
std::uint32_t Le16(std::span<const std::uint8_t> d, std::size_t at) {
    return d[at] | (d[at + 1] << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at) {
    return Le16(d, at) | (Le16(d, at + 2) << 16);
}
std::uint32_t Be32(std::span<const std::uint8_t> d, std::size_t at) {
    // The top byte is widened to unsigned before the shift; as a plain int, a byte of 0x80 or more
    // would run into the sign bit.
    return (std::uint32_t{d[at]} << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}

bool IsPng(std::span<const std::uint8_t> d) {
    return d.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), d.begin());
}

// Expects data that has passed IsPng. The 24 bytes are the signature (8), the chunk length (4),
// "IHDR" (4), the width (4) and the height (4), which puts the width at 16 and the height at 20.
std::optional<ImageSize> ProbePng(std::span<const std::uint8_t> d, std::string* problem) {
    // The IHDR chunk comes first: length, "IHDR", width, height (big-endian).
    if (d.size() < 24 || d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') {
        *problem = "the PNG file has no IHDR header";
        return std::nullopt;
    }
    const std::uint32_t width = Be32(d, 16);
    const std::uint32_t height = Be32(d, 20);
    // The upper limit keeps the casts to int below from turning negative.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        *problem = "the PNG image has no size";
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// A DIB header (BITMAPCOREHEADER or BITMAPINFOHEADER and later) at the start of d.
std::optional<ImageSize> ProbeDibHeader(std::span<const std::uint8_t> d, std::string* problem) {
    if (d.size() < 4) {
        *problem = "the bitmap header is cut short";
        return std::nullopt;
    }
    // The header's first field is its own size and tells the layouts apart: 12 means 16-bit
    // dimensions and a bit count at offset 10, 40 or more means signed 32-bit dimensions and a bit
    // count at 14.
    const std::uint32_t header_size = Le32(d, 0);
    std::int64_t width = 0, height = 0;
    std::uint32_t bit_count = 0;
    if (header_size == 12 && d.size() >= 12) {
        width = Le16(d, 4);
        height = Le16(d, 6);
        bit_count = Le16(d, 10);
    } else if (header_size >= 40 && d.size() >= header_size) {
        width = static_cast<std::int32_t>(Le32(d, 4));
        height = static_cast<std::int32_t>(Le32(d, 8));
        bit_count = Le16(d, 14);
    } else {
        *problem = "the bitmap header is cut short or of an unknown kind";
        return std::nullopt;
    }
    // A negative height only marks rows stored top-down. In 64 bits even -2147483648 can be
    // negated; the result, 2147483648, is then refused by the limit below.
    height = height < 0 ? -height : height;
    if (width <= 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        *problem = "the bitmap has no size";
        return std::nullopt;
    }
    constexpr std::array<std::uint32_t, 6> kBitCounts = {1, 4, 8, 16, 24, 32};
    if (std::find(kBitCounts.begin(), kBitCounts.end(), bit_count) == kBitCounts.end()) {
        *problem = "the bitmap has " + std::to_string(bit_count) + " bits per pixel";
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::optional<ImageSize> ProbeImage(std::span<const std::uint8_t> data, std::string* problem) {
    if (IsPng(data)) {
        return ProbePng(data, problem);
    }
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (data.size() < 14) {
            *problem = "the BMP file is cut short";
            return std::nullopt;
        }
        // The DIB header follows the 14-byte BMP file header.
        return ProbeDibHeader(data.subspan(14), problem);
    }
    *problem = "not a BMP or PNG image";
    return std::nullopt;
}

int IconImageBitCount(std::span<const std::uint8_t> image) {
    // The bit count occupies bytes 14 and 15, so shorter data gets the same answer as a PNG
    // instead of a read past the end.
    if (IsPng(image) || image.size() < 16) {
        return 32;
    }
    return static_cast<int>(Le16(image, 14));
}

std::optional<std::vector<IconImage>> ReadIconFile(std::span<const std::uint8_t> data,
                                                   IconFileKind kind, std::string* problem) {
    const bool cursor = kind == IconFileKind::kCursor;
    const std::string what = cursor ? "cursor" : "icon";
    // The second word is the file's type, 1 for icons and 2 for cursors, so a CUR file is refused
    // where an icon is wanted and the other way round.
    if (data.size() < 6 || Le16(data, 0) != 0 || Le16(data, 2) != (cursor ? 2u : 1u)) {
        *problem = cursor ? "not a CUR file" : "not an ICO file";
        return std::nullopt;
    }
    const std::size_t count = Le16(data, 4);
    // A 6-byte header is followed by 16 bytes per image: two images need at least 38 bytes. After
    // this check the directory reads in the loop stay in bounds.
    if (count == 0 || data.size() < 6 + 16 * count) {
        *problem = count == 0 ? "the " + what + " file holds no image"
                              : "the " + what + " directory is cut short";
        return std::nullopt;
    }
    std::vector<IconImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        IconImage image;
        image.width = data[at];
        image.height = data[at + 1];
        image.colour_count = data[at + 2];
        image.planes = static_cast<std::uint16_t>(Le16(data, at + 4));
        image.bit_count = static_cast<std::uint16_t>(Le16(data, at + 6));
        // Held in 64 bits so that offset + size cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32
        // bits and pass the check.
        const std::uint64_t size = Le32(data, at + 8);
        const std::uint64_t offset = Le32(data, at + 12);
        if (size == 0 || offset + size > data.size()) {
            *problem = what + " image " + std::to_string(i) + " lies outside the file";
            return std::nullopt;
        }
        const auto bytes = data.subspan(offset, size);
        // A PNG is accepted on its signature alone. For a DIB only success matters here, and the
        // size is dropped; on failure the reason already in *problem gets the image's number put
        // in front.
        if (!IsPng(bytes) && !ProbeDibHeader(bytes, problem)) {
            *problem = what + " image " + std::to_string(i) + ": " + *problem;
            return std::nullopt;
        }
        // Copied, so the result does not depend on data staying alive.
        image.bytes.assign(bytes.begin(), bytes.end());
        images.push_back(std::move(image));
    }
    return images;
}

}  // namespace vrrc
