/*
 * Turns the 310 groups of a thumbnail section into bitmap bytes. The groups are taken one by one
 * from the caller's reader, which must stand just past the section's name, and their bytes gather
 * in a local buffer. That buffer reaches the caller only at ENDSEC, so a damaged section leaves
 * the bitmap untouched and its error in the reader.
 */
#include "thumbnail_section.h"

#include <string>

#include "base/text.h"

namespace drawing::detail {
namespace {

// The value of each hexadecimal digit, -1 for any other byte.
struct HexDigits {
    signed char value[256];
    constexpr HexDigits() : value() {
        for (int c = 0; c < 256; ++c) {
            value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                       : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                              : -1;
        }
    }
};
constexpr HexDigits kHex;

// Appends the bytes of a line of hexadecimal digits; false when one is not a digit.
bool AppendHex(std::string_view hex, std::vector<uint8_t>& data) {
    // The length must be even, which the caller checks, as the loop reads digits in pairs: "2F"
    // becomes 2 * 16 + 15 = 47.
    const size_t start = data.size();
    data.resize(start + hex.size() / 2);
    uint8_t* out = data.data() + start;
    int bad = 0;
    for (size_t k = 0; k < hex.size(); k += 2) {
        const int hi = kHex.value[static_cast<unsigned char>(hex[k])];
        const int lo = kHex.value[static_cast<unsigned char>(hex[k + 1])];
        // A -1 sets the sign bit and OR keeps it, so one test after the loop finds a bad digit
        // anywhere.
        bad |= hi | lo;
        *out++ = static_cast<uint8_t>(hi * 16 + lo);
    }
    return bad >= 0;
}

}  // namespace

bool ReadThumbnailSection(GroupReader& in, std::vector<uint8_t>& bitmap) {
    Group g;
    std::vector<uint8_t> data;
    while (in.Next(g)) {
        if (g.code == 0) {
            if (TrimValue(g.text) == "ENDSEC") {
                bitmap = std::move(data);
                return true;
            }
            in.Fail(g.line, u"unexpected '" + base::Utf8ToUtf16(std::string(TrimValue(g.text))) +
                                u"' in the thumbnail");
            return false;
        }
        if (g.code != 310) {
            continue;
        }
        if (in.Binary()) {
            data.insert(data.end(), g.text.begin(), g.text.end());
            continue;
        }
        std::string_view hex = TrimValue(g.text);
        if (hex.size() % 2 != 0) {
            in.Fail(g.line, u"the thumbnail's hexadecimal data has an odd length");
            return false;
        }
        if (!AppendHex(hex, data)) {
            in.Fail(g.line, u"the thumbnail's data is not hexadecimal");
            return false;
        }
    }
    // Next also stops on an error already recorded; only a plain end of input is reported as
    // truncation.
    if (!in.Failed()) {
        in.FailTruncated(u"section THUMBNAILIMAGE");
    }
    return false;
}

}  // namespace drawing::detail
