// UTF-8/UTF-16 conversion and full-Unicode case handling (ICU's root locale rules).
#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

namespace base {

// Ill-formed input (bytes that are not UTF-8, lone surrogates) becomes U+FFFD.
// File names need a lossless mapping instead: platform/fs has its own.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Upper and lower casing of full Unicode, including changes of length ("ß" → "SS").
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);

// Ordinal comparison after full case folding: negative, zero or positive, as wcscmp does.
// It orders names the way the registry and the file system list them: "Entry10" < "Entry2".
int CompareNoCase(std::u16string_view a, std::u16string_view b);
inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return CompareNoCase(a, b) == 0;
}
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix);

// A less-than for ordered containers keyed by case-insensitive names.
struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        return CompareNoCase(a, b) < 0;
    }
};

}  // namespace base
