#include "fs/names.h"

#include <cstdint>

namespace fs {

namespace {

constexpr char32_t kReservedBase = 0xF000;  // + a character a Windows name cannot hold
constexpr char32_t kByteBase = 0xF700;      // + a byte that is not UTF-8 (0x80..0xFF)

// The slash is not in this list and would pass through unchanged, so callers split paths into
// single names first.
constexpr bool IsReservedAscii(std::uint32_t c) {
    return c < 32 || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
           c == '>' || c == '|';
}

// The code points that stand for something else on the Windows side.
constexpr bool IsStandIn(char32_t c) {
    // Bytes below 0x80 are never escaped through kByteBase, so U+F700 to U+F77F remain ordinary
    // characters.
    if (c >= kByteBase + 0x80 && c <= kByteBase + 0xFF)
        return true;
    return c >= kReservedBase && c < kReservedBase + 0x80 && IsReservedAscii(c - kReservedBase);
}

void AppendCodePoint(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // U+1F600 leaves 0xF600, which splits into 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
        // 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// Decodes one strict UTF-8 sequence at text[i]: no overlong forms, no surrogates, nothing
// above U+10FFFF. Returns its length, or 0 when the byte at i does not start one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t b0 = byte(i);
    std::size_t length;
    char32_t min;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them may start a sequence.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a name that is cut
    // short.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // min is the smallest code point that needs this length: E0 80 AF decodes to 0x2F, below
    // 0x800, and is refused as overlong.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// Surrogates are not refused here, and WindowsNameToHost depends on that: a lone U+D800 becomes ED
// A0 80.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

void AppendHostNameAsWindows(std::string_view host_name, std::u16string& out) {
    std::size_t i = 0;
    const std::size_t n = host_name.size();
    while (i < n) {
        auto b = static_cast<std::uint8_t>(host_name[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(IsReservedAscii(b) ? kReservedBase + b : b));
            ++i;
            continue;
        }
        char32_t c;
        std::size_t length = DecodeUtf8(host_name, i, c);
        if (length == 0) {
            // Only one byte is consumed, so decoding starts afresh at the next one: a trailing E6
            // 97 becomes U+F7E6 U+F797.
            out.push_back(static_cast<char16_t>(kByteBase + b));
            ++i;
        } else if (IsStandIn(c)) {
            // Passed through, a real U+F03A in a host name would come back as ":". Escaping its
            // bytes EF 80 BA as U+F7EF U+F780 U+F7BA keeps the two apart.
            for (std::size_t k = 0; k < length; ++k)
                out.push_back(
                    static_cast<char16_t>(kByteBase + static_cast<std::uint8_t>(host_name[i + k])));
            i += length;
        } else {
            AppendCodePoint(c, out);
            i += length;
        }
    }
}

std::u16string HostNameToWindows(std::string_view host_name) {
    std::u16string out;
    // Enough for any name, since no host byte yields more than one UTF-16 unit.
    out.reserve(host_name.size());
    AppendHostNameAsWindows(host_name, out);
    return out;
}

std::string WindowsNameToHost(std::u16string_view windows_name) {
    std::string out;
    out.reserve(windows_name.size());
    const std::size_t n = windows_name.size();
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = windows_name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && windows_name[i + 1] >= 0xDC00 &&
            windows_name[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (windows_name[i + 1] - 0xDC00);
            ++i;
        } else if (c >= kByteBase + 0x80 && c <= kByteBase + 0xFF) {
            // Written as a raw byte, not as UTF-8, so a run of these rebuilds the original
            // sequence.
            out.push_back(static_cast<char>(c - kByteBase));
            continue;
        } else if (IsStandIn(c)) {
            out.push_back(static_cast<char>(c - kReservedBase));
            continue;
        }
        AppendUtf8(c, out);  // a lone surrogate comes out as its generalised UTF-8 form
    }
    return out;
}

}  // namespace fs
