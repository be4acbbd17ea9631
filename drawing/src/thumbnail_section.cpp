#include "thumbnail_section.h"

#include <string>

#include "base/text.h"

namespace drawing::detail {
namespace {

int HexNibble(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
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
        for (size_t k = 0; k < hex.size(); k += 2) {
            int hi = HexNibble(hex[k]), lo = HexNibble(hex[k + 1]);
            if (hi < 0 || lo < 0) {
                in.Fail(g.line, u"the thumbnail's data is not hexadecimal");
                return false;
            }
            data.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
    }
    if (!in.Failed()) {
        in.FailTruncated(u"section THUMBNAILIMAGE");
    }
    return false;
}

}  // namespace drawing::detail
