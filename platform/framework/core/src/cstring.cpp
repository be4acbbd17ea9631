/*
 * Implements a UTF-16 string value over one std::u16string, m_text. Most pointer arguments pass
 * through Chars, which turns null into an empty view, and most positions and counts are clamped to
 * the text, so out-of-range input shortens the result instead of failing. Searches return -1 for
 * no match, while the editing members return a count or the new length. Casing, formatting and
 * resource loading are delegated and their result replaces m_text. Direct writing goes through
 * GetBuffer followed by ReleaseBuffer, which restores the true length.
 */
#include "framework/cstring.h"

#include <algorithm>

#include "base/text.h"
#include "framework/module_state.h"
#include "win/resource.h"

namespace {

// Unicode White_Space.
bool IsWhiteSpace(WCHAR ch) {
    // All these characters lie in the Basic Multilingual Plane, so testing one UTF-16 unit at a
    // time is enough.
    return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0x85 || ch == 0xA0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F ||
           ch == 0x205F || ch == 0x3000;
}

// Building a view from a null pointer is undefined behaviour, so null becomes an empty view here.
std::u16string_view Chars(LPCWSTR chars) {
    return chars ? std::u16string_view(chars) : std::u16string_view();
}

template <typename Pred>
void TrimLeftWhile(std::u16string& text, Pred pred) {
    auto first = std::find_if_not(text.begin(), text.end(), pred);
    text.erase(text.begin(), first);
}

template <typename Pred>
void TrimRightWhile(std::u16string& text, Pred pred) {
    auto last = std::find_if_not(text.rbegin(), text.rend(), pred);
    // base() of the reverse iterator points just past the last character to keep. If every
    // character matches, it equals begin() and the whole text goes.
    text.erase(last.base(), text.end());
}

}  // namespace

// Compares by UTF-16 code unit, case included, without any language rules.
int CString::Compare(LPCWSTR other) const {
    return m_text.compare(Chars(other));
}

int CString::CompareNoCase(LPCWSTR other) const {
    return base::CompareNoCase(m_text, Chars(other));
}

// The result can be longer than the input: "Straße" has 6 characters and becomes "STRASSE" with 7.
// That is why the text is replaced rather than changed in place.
CString& CString::MakeUpper() {
    m_text = base::ToUpper(m_text);
    return *this;
}

CString& CString::MakeLower() {
    m_text = base::ToLower(m_text);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const {
    // The full length serves as "everything left"; the other overload cuts it to what remains
    // after `first`.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // `first` has to be clamped before this, or the remaining length could be negative. With 16
    // characters, Mid(100) becomes first 16 and count 0, an empty string.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(static_cast<std::size_t>(GetLength() - count)));
}

int CString::Find(WCHAR ch, int start) const {
    if (start < 0 || start >= GetLength()) {
        return -1;
    }
    std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR sub, int start) const {
    // Unlike the character search, a start equal to the length is allowed; only an empty `sub` can
    // match there.
    if (!sub || start < 0 || start > GetLength()) {
        return -1;
    }
    std::size_t at = m_text.find(sub, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const {
    std::size_t at = m_text.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR chars) const {
    std::u16string_view set = Chars(chars);
    if (set.empty()) {
        return -1;
    }
    std::size_t at = m_text.find_first_of(set);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(WCHAR old_ch, WCHAR new_ch) {
    int count = 0;
    for (WCHAR& ch : m_text) {
        if (ch == old_ch) {
            ch = new_ch;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCWSTR old_text, LPCWSTR new_text) {
    std::u16string_view from = Chars(old_text);
    std::u16string_view to = Chars(new_text);
    // An empty search text would match at every position without moving on, so it is refused.
    if (from.empty()) {
        return 0;
    }
    std::u16string result;
    int count = 0;
    std::size_t pos = 0;
    // Copies the stretch before each match, then the new text, and goes on after the match, so
    // inserted text is not searched again. For "a\b\c" with "\" changed to "--", matches at 1 and
    // 3 build "a--b--", and the tail adds "c".
    for (std::size_t at; (at = m_text.find(from, pos)) != std::u16string::npos;
         pos = at + from.size()) {
        result.append(m_text, pos, at - pos);
        result.append(to);
        ++count;
    }
    // Without a match m_text stays untouched. Building into `result` also keeps `from` and `to`
    // readable when they point into this string.
    if (count > 0) {
        result.append(m_text, pos, std::u16string::npos);
        m_text = std::move(result);
    }
    return count;
}

int CString::Remove(WCHAR ch) {
    std::size_t before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, WCHAR ch) {
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
    index = std::clamp(index, 0, GetLength());
    // An index outside the text means its nearest end; a null text inserts nothing.
    m_text.insert(static_cast<std::size_t>(index), Chars(text));
    return GetLength();
}

int CString::Delete(int index, int count) {
    // A bad index or count changes nothing, while a count running past the end is cut by erase.
    if (index >= 0 && index < GetLength() && count > 0) {
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    }
    return GetLength();
}

CString& CString::Trim() {
    // Trimming the right end first leaves fewer characters for TrimLeft to move.
    return TrimRight().TrimLeft();
}
CString& CString::Trim(WCHAR ch) {
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(LPCWSTR chars) {
    return TrimRight(chars).TrimLeft(chars);
}
CString& CString::TrimLeft() {
    TrimLeftWhile(m_text, IsWhiteSpace);
    return *this;
}
CString& CString::TrimLeft(WCHAR ch) {
    TrimLeftWhile(m_text, [ch](WCHAR c) { return c == ch; });
    return *this;
}
CString& CString::TrimLeft(LPCWSTR chars) {
    // `chars` is a set of characters, not a prefix; a null or empty set removes nothing.
    std::u16string_view set = Chars(chars);
    TrimLeftWhile(m_text, [set](WCHAR c) { return set.find(c) != std::u16string_view::npos; });
    return *this;
}
CString& CString::TrimRight() {
    TrimRightWhile(m_text, IsWhiteSpace);
    return *this;
}
CString& CString::TrimRight(WCHAR ch) {
    TrimRightWhile(m_text, [ch](WCHAR c) { return c == ch; });
    return *this;
}
CString& CString::TrimRight(LPCWSTR chars) {
    std::u16string_view set = Chars(chars);
    TrimRightWhile(m_text, [set](WCHAR c) { return set.find(c) != std::u16string_view::npos; });
    return *this;
}

// Until ReleaseBuffer is called, GetLength reports the enlarged size, and the added part holds
// nulls. The pointer becomes invalid once the string is changed or destroyed.
LPWSTR CString::GetBuffer(int min_length) {
    if (min_length > GetLength()) {
        m_text.resize(static_cast<std::size_t>(min_length));
    }
    return m_text.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int new_length) {
    // A negative length means up to the first null. GetBuffer(10) on "abc", with "xbcy" and a null
    // written, shrinks from 10 to 4.
    if (new_length < 0) {
        new_length = static_cast<int>(StrLenW(m_text.c_str()));
    }
    // The minimum keeps this call from growing the text beyond the buffer handed out.
    m_text.resize(static_cast<std::size_t>(std::min(new_length, GetLength())));
}

void CString::FormatV(LPCWSTR format, va_list arguments) {
    m_text = base::FormatV(format, arguments);
}

BOOL CString::LoadString(UINT id) {
    return LoadString(AfxFindStringResourceHandle(id), id);
}

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
    std::optional<std::u16string> text = win::LoadResourceString(instance, id);
    if (!text) {
        // The old text is dropped on failure, so a caller that ignores the result does not show a
        // stale string.
        m_text.clear();
        return FALSE;
    }
    m_text = std::move(*text);
    return TRUE;
}
