/*
 * Converts registry value data between command-line text and stored bytes. ParseTypeName gives the
 * type code that ParseData needs to encode its text, while TypeName and FormatData turn a stored
 * type and its bytes back into text. Both name lookups share one table, and nothing is kept
 * between calls. The text need not come back as typed: a REG_DWORD given as 42 is printed as 0x2a.
 */
#include "value_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "registry/registry.h"

namespace vrreg {

namespace {

struct TypeEntry {
    DWORD type;
    const char* name;
};

// Holds more types than can be set: REG_LINK, for one, can be printed by TypeName but is refused
// by ParseTypeName.
constexpr TypeEntry kTypes[] = {
    {REG_NONE, "REG_NONE"},           {REG_SZ, "REG_SZ"},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},         {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},           {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_QWORD, "REG_QWORD"},
};

// Writes each UTF-16 unit low byte first, then a two-byte null, so "A" becomes 41 00 00 00. A
// character outside the basic plane takes two units.
void AppendUtf16(const std::string& utf8, std::vector<BYTE>* bytes) {
    for (char16_t c : base::Utf8ToUtf16(utf8)) {
        bytes->push_back(static_cast<BYTE>(c & 0xFF));
        bytes->push_back(static_cast<BYTE>(c >> 8));
    }
    bytes->push_back(0);
    bytes->push_back(0);
}

std::optional<unsigned long long> ParseNumber(const std::string& text, unsigned long long max) {
    // strtoull would accept a minus sign and wrap the value, turning -1 into the largest number,
    // and would read empty text as 0.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    // strtoull sets errno only on failure, so an old error has to be cleared before the check
    // below.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // Refuses overflow, trailing characters ("12x" stops at the x) and values above the caller's
    // limit.
    if (errno != 0 || *end != '\0' || value > max)
        return std::nullopt;
    return value;
}

std::u16string Utf16Text(const std::vector<BYTE>& data) {
    std::u16string text;
    // Stopping at i + 1 drops an odd last byte and also copes with empty data, where size() - 1
    // would wrap.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

}  // namespace

std::optional<DWORD> ParseTypeName(const std::string& name) {
    for (const char* allowed :
         {"REG_SZ", "REG_EXPAND_SZ", "REG_DWORD", "REG_QWORD", "REG_BINARY", "REG_MULTI_SZ"}) {
        // Only the user's spelling is compared without case; the table is then searched with the
        // exact listed name.
        if (base::EqualsNoCase(base::Utf8ToUtf16(name), base::Utf8ToUtf16(allowed))) {
            for (const TypeEntry& entry : kTypes) {
                if (std::string(entry.name) == allowed)
                    return entry.type;
            }
        }
    }
    return std::nullopt;
}

std::string TypeName(DWORD type) {
    for (const TypeEntry& entry : kTypes) {
        if (entry.type == type)
            return entry.name;
    }
    // "0x", at most eight digits and the null take 11 characters, so the buffer cannot cut the
    // text short.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(type));
    return text;
}

// Writes *error only when it returns nothing, so callers should look at the result first.
std::optional<std::vector<BYTE>> ParseData(DWORD type, const std::string& data,
                                           std::string* error) {
    std::vector<BYTE> bytes;
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
            AppendUtf16(data, &bytes);
            return bytes;
        case REG_MULTI_SZ: {
            std::size_t start = 0;
            while (start < data.size()) {
                // The separator is two typed characters, a backslash and a zero, not a null. In
                // one\0two it is found at 3, so the next string starts at 5.
                std::size_t end = data.find("\\0", start);
                std::string item = data.substr(start, end == std::string::npos ? end : end - start);
                // An empty string would store a lone null, which readers take as the end of the
                // list, hiding the strings after it.
                if (!item.empty())
                    AppendUtf16(item, &bytes);
                if (end == std::string::npos)
                    break;
                start = end + 2;
            }
            bytes.push_back(0);  // the empty string that ends the list
            bytes.push_back(0);
            return bytes;
        }
        case REG_DWORD:
        case REG_QWORD: {
            bool wide = type == REG_QWORD;
            std::optional<unsigned long long> value =
                ParseNumber(data, wide ? ~0ull : 0xFFFFFFFFull);
            if (!value) {
                *error = "\"" + data + "\" is not a " + (wide ? "64" : "32") +
                         "-bit unsigned number (decimal, or hexadecimal with 0x)";
                return std::nullopt;
            }
            // Lowest byte first, four or eight of them: 0x2a as a REG_DWORD is stored as 2A 00 00
            // 00.
            for (int shift = 0; shift < (wide ? 64 : 32); shift += 8)
                bytes.push_back(static_cast<BYTE>(*value >> shift));
            return bytes;
        }
        case REG_BINARY: {
            // Separators go before the digits are paired, so 01,02,ff is read as 0102ff. Empty
            // text gives a value with no bytes.
            std::string digits;
            for (char c : data) {
                if (c == ',' || c == ' ')
                    continue;
                digits.push_back(c);
            }
            bool valid = digits.size() % 2 == 0;
            for (std::size_t i = 0; valid && i < digits.size(); i += 2) {
                char pair[3] = {digits[i], digits[i + 1], 0};
                char* end = nullptr;
                long value = std::strtol(pair, &end, 16);
                // strtol also takes leading blanks and signs, so "+1" would pass the end check
                // alone; the first character must be a digit itself. After a bad pair the loop
                // stops and the collected bytes are discarded.
                valid = end == pair + 2 && std::isxdigit(static_cast<unsigned char>(pair[0]));
                bytes.push_back(static_cast<BYTE>(value));
            }
            if (!valid) {
                *error = "\"" + data + "\" is not hexadecimal bytes (two digits each)";
                return std::nullopt;
            }
            return bytes;
        }
        default:
            *error = "values of type " + TypeName(type) + " cannot be set";
            return std::nullopt;
    }
}

std::string FormatData(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::u16string text = Utf16Text(data);
        // Cuts at the first null. Data stored without one is shown whole, since find then gives
        // npos and substr takes everything.
        return base::Utf16ToUtf8(std::u16string_view(text).substr(0, text.find(u'\0')));
    }
    if (type == REG_MULTI_SZ) {
        std::u16string text = Utf16Text(data);
        // Removes the last string's null as well as the list's, so no empty entries are printed at
        // the end.
        while (!text.empty() && text.back() == u'\0')
            text.pop_back();
        std::string out;
        std::size_t start = 0;
        for (;;) {
            std::size_t end = text.find(u'\0', start);
            // For the last string end is npos, and the oversized count is clamped to what is left.
            out += base::Utf16ToUtf8(std::u16string_view(text).substr(start, end - start));
            if (end == std::u16string::npos)
                return out;
            out += "\\0";
            start = end + 1;
        }
    }
    char number[32];
    // A number is printed only if its size fits its type; a REG_DWORD of three bytes falls through
    // to the hex dump below.
    if (type == REG_DWORD && data.size() == 4) {
        unsigned value =
            data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<unsigned>(data[3]) << 24);
        std::snprintf(number, sizeof number, "0x%x", value);
        return number;
    }
    if (type == REG_QWORD && data.size() == 8) {
        unsigned long long value = 0;
        // Starts from the highest byte, the last one stored, and shifts the others in below it.
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | data[static_cast<std::size_t>(i)];
        std::snprintf(number, sizeof number, "0x%llx", value);
        return number;
    }
    std::string hex;
    for (BYTE b : data) {
        std::snprintf(number, sizeof number, "%02X", b);
        hex += number;
    }
    return hex;
}

}  // namespace vrreg
