/*
 * Converts text between UTF-16 and single-byte Windows-1252 through one 32-entry table: decoding
 * indexes it by byte, encoding searches it by character. Encoding writes '?' where no byte fits
 * and carries on, so the output is complete even when the optional lossless flag comes back false.
 */
#include "ansi_code_page.h"

namespace shell {
namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Searching the table inverts the decoding: U+2122 sits at index 25 and becomes 0x99. U+0080 is
// refused, since byte 0x80 is the euro sign; *byte then stays unwritten.
bool ToAnsiByte(char16_t c, unsigned char* byte) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *byte = static_cast<unsigned char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char ch : ansi) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast and miss
        // the table range.
        const auto b = static_cast<unsigned char>(ch);
        out.push_back(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, bool* lossless) {
    std::string out;
    out.reserve(text.size());
    bool all = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = 0;
        if (ToAnsiByte(text[i], &b)) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        all = false;
        out.push_back('?');
        // A surrogate pair is one character and gets one '?'.
        if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            ++i;
    }
    if (lossless)
        *lossless = all;
    return out;
}

}  // namespace shell
