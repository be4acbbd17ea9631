/*
 * Converts GUIDs between their binary form and the 38-character braced text, and offers this as
 * COM-style calls. Parsing checks length and punctuation first, then reads hex digits at fixed
 * offsets; formatting writes the same layout in upper case. The two FromString calls share the
 * parser and write their output only after the whole text has parsed.
 */
#include "base/guid.h"

#include "base/error.h"

namespace base {

namespace {

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The caller guarantees that at + digits lies within the text. The value is stored only on
// success: "1F" gives 1, then 1 * 16 + 15 = 31.
bool ReadHex(std::u16string_view text, size_t at, size_t digits, unsigned long long* value) {
    unsigned long long v = 0;
    for (size_t i = 0; i < digits; ++i) {
        int d = HexValue(text[at + i]);
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    *value = v;
    return true;
}

}  // namespace

std::optional<GUID> ParseGuid(std::u16string_view text) {
    // The length test must come first, since it keeps the fixed indexes in range. 38 is 32 digits,
    // 4 hyphens and 2 braces.
    if (text.size() != 38 || text[0] != u'{' || text[9] != u'-' || text[14] != u'-' ||
        text[19] != u'-' || text[24] != u'-' || text[37] != u'}')
        return std::nullopt;
    GUID g;
    unsigned long long v = 0;
    if (!ReadHex(text, 1, 8, &v))
        return std::nullopt;
    g.Data1 = static_cast<DWORD>(v);
    if (!ReadHex(text, 10, 4, &v))
        return std::nullopt;
    g.Data2 = static_cast<WORD>(v);
    if (!ReadHex(text, 15, 4, &v))
        return std::nullopt;
    g.Data3 = static_cast<WORD>(v);
    // The step from 22 to 25 jumps over the hyphen at 24.
    const size_t byte_offsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, byte_offsets[i], 2, &v))
            return std::nullopt;
        g.Data4[i] = static_cast<BYTE>(v);
    }
    return g;
}

std::u16string GuidToString(const GUID& g) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(38);
    // Emits the highest digit first and keeps leading zeros: 0x1F with 4 digits becomes 001F.
    auto put = [&](unsigned long long v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            out.push_back(kDigits[(v >> (4 * i)) & 0xF]);
    };
    out.push_back(u'{');
    put(g.Data1, 8);
    out.push_back(u'-');
    put(g.Data2, 4);
    out.push_back(u'-');
    put(g.Data3, 4);
    out.push_back(u'-');
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    out.push_back(u'-');
    for (int i = 2; i < 8; ++i)
        put(g.Data4[i], 2);
    out.push_back(u'}');
    return out;
}

}  // namespace base

HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid) {
    if (!clsid)
        return E_INVALIDARG;
    if (!text)
        return CO_E_CLASSSTRING;
    auto parsed = base::ParseGuid(text);
    if (!parsed)
        return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return NOERROR;
}

HRESULT IIDFromString(LPCWSTR text, IID* iid) {
    if (!iid)
        return E_INVALIDARG;
    auto parsed = text ? base::ParseGuid(text) : std::nullopt;
    if (!parsed)
        return CO_E_IIDSTRING;
    *iid = *parsed;
    return S_OK;
}

int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size) {
    std::u16string text = base::GuidToString(guid);
    // The size counts characters including the terminator, so 39 is the least that works; below
    // that nothing is written.
    if (!buffer || size < static_cast<int>(text.size() + 1))
        return 0;
    std::char_traits<WCHAR>::copy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size() + 1);
}
