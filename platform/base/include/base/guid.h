// GUIDs (class and interface identifiers) and their braced text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <compare>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};

    friend bool operator==(const GUID& a, const GUID& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    friend bool operator<(const GUID& a, const GUID& b) {
        return std::memcmp(&a, &b, sizeof a) < 0;
    }
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
inline bool IsEqualIID(REFIID a, REFIID b) {
    return a == b;
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return a == b;
}

// Parses the braced form; whitespace or any other deviation fails. CLSIDFromString leaves
// *clsid untouched when the text does not parse and answers CO_E_CLASSSTRING.
HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid);
HRESULT IIDFromString(LPCWSTR text, IID* iid);
// Writes the braced form (upper-case hex, 39 characters with the null); answers the number
// of characters written including the null, or 0 when the buffer is too small.
int StringFromGUID2(REFGUID guid, LPWSTR buffer, int size);

namespace base {

std::optional<GUID> ParseGuid(std::u16string_view text);
std::u16string GuidToString(const GUID& guid);

// A GUID from its braced text at compile time, for the class and interface ids the
// project defines: constexpr GUID kFoo = MakeGuid("{...}").
consteval GUID MakeGuid(const char (&text)[39]) {
    auto hex = [](char c) -> unsigned {
        if (c >= '0' && c <= '9')
            return static_cast<unsigned>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<unsigned>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<unsigned>(c - 'A' + 10);
        throw "not a hex digit";
    };
    auto read = [&](int at, int digits) {
        unsigned long long v = 0;
        for (int i = 0; i < digits; ++i)
            v = v * 16 + hex(text[at + i]);
        return v;
    };
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}')
        throw "not a braced GUID";
    GUID g;
    g.Data1 = static_cast<DWORD>(read(1, 8));
    g.Data2 = static_cast<WORD>(read(10, 4));
    g.Data3 = static_cast<WORD>(read(15, 4));
    g.Data4[0] = static_cast<BYTE>(read(20, 2));
    g.Data4[1] = static_cast<BYTE>(read(22, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<BYTE>(read(25 + 2 * i, 2));
    return g;
}

struct GuidHash {
    std::size_t operator()(const GUID& g) const {
        std::uint64_t parts[2];
        std::memcpy(parts, &g, sizeof parts);
        return std::hash<std::uint64_t>()(parts[0] ^ (parts[1] * 0x9E3779B97F4A7C15ull));
    }
};

}  // namespace base
