// CString: the framework's UTF-16 string, a std::u16string inside. It converts to LPCWSTR
// wherever a Win32 call wants text, loads itself from the resource chain, and formats with
// the platform's printf rules (base::Format: %s takes a const WCHAR*, %d, %u, %Id, %x...).
//
// Format accepts CString arguments directly (they are passed on as their LPCWSTR), so
// str.Format(u"%s[%s]", message, path) works with CString or WCHAR* arguments alike.
//
// Left out: multi-byte strings and conversions (every string here is UTF-16), OEM/ANSI
// conversion, BSTR allocation (platform/com has SysAllocString), Tokenize and SpanIncluding.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/format.h"
#include "base/types.h"
#include "fs/module.h"

class CString {
public:
    CString() = default;
    CString(LPCWSTR text) : m_text(text ? text : u"") {}  // NOLINT: converts like the framework's
    // A negative length takes the text up to its terminator.
    CString(LPCWSTR text, int length)
        : m_text(text ? std::u16string(
                            text, length >= 0 ? static_cast<std::size_t>(length) : StrLenW(text))
                      : std::u16string()) {}
    CString(WCHAR ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
    CString(std::u16string text) : m_text(std::move(text)) {}  // NOLINT
    CString(std::u16string_view text) : m_text(text) {}        // NOLINT

    // The text as a null-terminated string; valid until the string changes.
    operator LPCWSTR() const { return m_text.c_str(); }  // NOLINT
    LPCWSTR GetString() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    std::u16string_view view() const { return m_text; }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    WCHAR GetAt(int index) const { return m_text[static_cast<std::size_t>(index)]; }
    void SetAt(int index, WCHAR ch) { m_text[static_cast<std::size_t>(index)] = ch; }
    WCHAR operator[](int index) const { return GetAt(index); }

    CString& operator=(LPCWSTR text) {
        m_text = text ? text : u"";
        return *this;
    }
    CString& operator=(WCHAR ch) {
        m_text.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(LPCWSTR text) {
        if (text)
            m_text += text;
        return *this;
    }
    CString& operator+=(WCHAR ch) {
        m_text += ch;
        return *this;
    }
    CString& Append(LPCWSTR text, int length) {
        if (text && length > 0)
            m_text.append(text, static_cast<std::size_t>(length));
        return *this;
    }
    CString& AppendChar(WCHAR ch) { return *this += ch; }

    // Ordinal comparison; CompareNoCase folds full Unicode case first (base::CompareNoCase).
    int Compare(LPCWSTR other) const;
    int CompareNoCase(LPCWSTR other) const;

    // Upper and lower casing of full Unicode, which may change the length ("ß" → "SS").
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Positions (0-based) or -1.
    int Find(WCHAR ch, int start = 0) const;
    int Find(LPCWSTR sub, int start = 0) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(LPCWSTR chars) const;

    // Each answers how many characters (occurrences) changed.
    int Replace(WCHAR old_ch, WCHAR new_ch);
    int Replace(LPCWSTR old_text, LPCWSTR new_text);
    int Remove(WCHAR ch);
    // Insertion past the end appends; both answer the new length.
    int Insert(int index, WCHAR ch);
    int Insert(int index, LPCWSTR text);
    int Delete(int index, int count = 1);

    // Without arguments these remove Unicode white space; otherwise the characters given.
    CString& Trim();
    CString& Trim(WCHAR ch);
    CString& Trim(LPCWSTR chars);
    CString& TrimLeft();
    CString& TrimLeft(WCHAR ch);
    CString& TrimLeft(LPCWSTR chars);
    CString& TrimRight();
    CString& TrimRight(WCHAR ch);
    CString& TrimRight(LPCWSTR chars);

    // A writable buffer of at least min_length characters (plus a terminator) holding the
    // text; ReleaseBuffer(-1) takes the text up to the first null, ReleaseBuffer(n) the first
    // n characters. Nothing else may be called on the string in between.
    LPWSTR GetBuffer(int min_length = 0);
    LPWSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int new_length = -1);

    // printf-style formatting with base::Format's conversions. The id forms take the format
    // from a string resource of the resource chain.
    template <typename... Args>
    void Format(LPCWSTR format, const Args&... args) {
        m_text = base::Format(format, PassArgument(args)...);
    }
    template <typename... Args>
    void Format(UINT format_id, const Args&... args) {
        CString format;
        format.LoadString(format_id);
        m_text = base::Format(format.GetString(), PassArgument(args)...);
    }
    template <typename... Args>
    void AppendFormat(LPCWSTR format, const Args&... args) {
        m_text += base::Format(format, PassArgument(args)...);
    }
    void FormatV(LPCWSTR format, va_list arguments);

    // The string resource found through the resource chain (AfxFindStringResourceHandle), or
    // from the given module. FALSE, leaving the string empty, when there is no such string.
    BOOL LoadString(UINT id);
    BOOL LoadString(HINSTANCE instance, UINT id);

    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_text + b.m_text);
    }
    friend CString operator+(const CString& a, LPCWSTR b) {
        return CString(a.m_text + (b ? b : u""));
    }
    friend CString operator+(LPCWSTR a, const CString& b) {
        return CString((a ? std::u16string(a) : std::u16string()) + b.m_text);
    }
    friend CString operator+(const CString& a, WCHAR ch) { return CString(a.m_text + ch); }
    friend CString operator+(WCHAR ch, const CString& b) { return CString(ch + b.m_text); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
    friend bool operator!=(LPCWSTR a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_text > b.m_text; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_text <= b.m_text; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_text >= b.m_text; }

private:
    template <typename T>
    static auto PassArgument(const T& value) {
        if constexpr (std::is_same_v<T, CString>) {
            return value.GetString();
        } else if constexpr (std::is_same_v<T, std::u16string>) {
            return value.c_str();
        } else if constexpr (std::is_same_v<T, WCHAR>) {
            return static_cast<int>(value);
        } else {
            static_assert(std::is_trivially_copyable_v<T>,
                          "pass strings as CString, std::u16string or const WCHAR*");
            return value;
        }
    }

    std::u16string m_text;
};
