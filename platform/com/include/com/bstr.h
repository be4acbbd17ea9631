// BSTR: a counted UTF-16 string with the system's layout. The pointer points at the first
// character; the four bytes before it hold the length in bytes (without the terminator),
// and a null character follows the last one. A null BSTR is the empty string to every call.
// Strings may hold embedded nulls: their length is the prefix, never a search for a null.
//
// Left out: the string cache and the ANSI conversions of SysAllocStringByteLen's callers.
#pragma once

#include <string_view>

#include "com/unknown.h"

using BSTR = OLECHAR*;

// A copy of a null-terminated string; null gives null.
BSTR SysAllocString(const OLECHAR* text);
// length characters copied from text, or zero-filled when text is null; always terminated.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// length bytes copied from bytes (or zero-filled when null), then a null character. The
// byte length may be odd.
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Replaces *bstr with a copy of text (which may point into *bstr); FALSE when out of memory,
// with *bstr unchanged.
INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

namespace com {

// Owns one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text);
    Bstr(Bstr&& other) noexcept : m_value(other.Detach()) {}
    Bstr& operator=(Bstr&& other) noexcept;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { Reset(); }

    BSTR Get() const { return m_value; }
    UINT Length() const { return SysStringLen(m_value); }
    std::u16string_view View() const { return {m_value ? m_value : u"", Length()}; }

    void Reset();
    // Adopts a string the caller owns.
    void Attach(BSTR value);
    [[nodiscard]] BSTR Detach();
    // The address for an out-argument; the string held is freed first.
    BSTR* Put();
    // A new copy for the caller to free (null when empty and null).
    [[nodiscard]] BSTR Copy() const;

private:
    BSTR m_value = nullptr;
};

}  // namespace com
