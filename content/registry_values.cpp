/*
 * Reads, lists and writes the values of a registry key the caller has opened, and converts a
 * position and size between text and four numbers. A failed read comes back as an empty optional,
 * or as false from the enumeration, while the writers hand back an error code. ParsePosition
 * passes one running offset through TakeNumber, so each number starts where the last one ended,
 * and FormatPosition writes a form that ParsePosition reads back.
 */
#include "content/registry_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "base/error.h"
#include "base/text.h"

namespace content {

std::optional<std::u16string> ReadString(HKEY key, LPCWSTR name, DWORD buffer_bytes) {
    std::vector<BYTE> buffer(buffer_bytes);
    DWORD size = buffer_bytes;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The call has set size to the stored length, so only real data is copied. The division drops
    // an odd last byte: 5 bytes give 2 characters.
    std::u16string text(size / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), buffer.data(), text.size() * sizeof(char16_t));
    // c_str() supplies the terminator the data may lack, so the scan ends within text; a stored
    // terminator and whatever follows it are cut off.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

std::optional<DWORD> ReadNumber(HKEY key, LPCWSTR name) {
    // The size first: a number stored as a longer value is still its first four bytes.
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size < sizeof(DWORD))
        return std::nullopt;
    std::vector<BYTE> data(size);
    // The value may have changed since the first call: a longer one no longer fits and fails here,
    // a shorter one lowers size, which is why it is tested again before data[0] to data[3] are
    // used.
    if (RegQueryValueExW(key, name, nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS ||
        size < sizeof(DWORD))
        return std::nullopt;
    return static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
           static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
}

bool EnumKeyName(HKEY key, DWORD index, std::u16string* name) {
    WCHAR buffer[1024];
    DWORD length = 1024;
    if (RegEnumKeyExW(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return false;
    name->assign(buffer, length);
    return true;
}

LONG WriteString(HKEY key, LPCWSTR name, std::u16string_view text) {
    // Without this limit the cast of the byte count to DWORD would wrap and a cut string would be
    // stored.
    if (text.size() > std::numeric_limits<DWORD>::max() / sizeof(char16_t))
        return ERROR_INVALID_PARAMETER;
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>(text.size() * sizeof(char16_t)));
}

LONG WriteNumber(HKEY key, LPCWSTR name, DWORD number) {
    // Lowest byte first, as ReadNumber puts them together: 0x01020304 is stored as 04 03 02 01.
    const BYTE bytes[4] = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                           static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
    return RegSetValueExW(key, name, 0, REG_DWORD, bytes, sizeof bytes);
}

namespace {

LONG Clamp(std::int64_t value) {
    return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// One decimal number after optional white space, as %d reads it; nothing when none starts
// there. Numbers beyond the 32-bit range are held at its ends.
std::optional<LONG> TakeNumber(std::u16string_view text, std::size_t* at) {
    std::size_t i = *at;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const std::size_t digits = i;
    std::int64_t value = 0;
    // The cap of 2^40 keeps value * 10 from overflowing however many digits follow, and still lies
    // outside the LONG range, so Clamp picks the correct end.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 40);
    // A sign without digits is no number either; *at then keeps its old value.
    if (i == digits)
        return std::nullopt;
    *at = i;
    return Clamp(negative ? -value : value);
}

}  // namespace

PositionText ParsePosition(std::u16string_view text) {
    PositionText position;
    LONG* fields[] = {&position.left, &position.top, &position.width, &position.height};
    std::size_t at = 0;
    // Stops at the first gap instead of skipping it: "7 x 9 9" gives 7, 0, 0, 0.
    for (LONG* field : fields) {
        std::optional<LONG> number = TakeNumber(text, &at);
        if (!number)
            break;
        *field = *number;
    }
    return position;
}

std::u16string FormatPosition(const PositionText& position) {
    std::u16string text;
    for (LONG number : {position.left, position.top, position.width, position.height}) {
        if (!text.empty())
            text += u' ';
        text += base::Utf8ToUtf16(std::to_string(number));
    }
    return text;
}

}  // namespace content
