/*
 * Converts text between UTF-8 and UTF-16 and does case mapping and caseless comparison, using ICU.
 * The converters never fail: ill-formed input turns into U+FFFD. The case functions work on UTF-16
 * and have to allow for results longer than their input. If ICU reports an error, they fall back
 * to the unchanged text, a plain comparison or false.
 */
#include "base/text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace base {

// The reserve is enough, because UTF-16 never needs more units than UTF-8 needs bytes.
std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT gives a negative value for an ill-formed sequence and still moves i forward, so
        // the loop ends.
        if (c < 0)
            c = 0xFFFD;
        if (U_IS_BMP(c)) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // Code points above U+FFFF need two units: U+1F4D0 becomes D83D DCD0.
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT(text.data(), i, length, c);
        // U16_NEXT has already joined valid pairs, so a surrogate here is unpaired. It must be
        // replaced, because U8_APPEND_UNSAFE would encode it unchecked into ill-formed UTF-8.
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        uint8_t buffer[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, c);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    }
    return out;
}

namespace {

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::u16string MapCase(std::u16string_view text, CaseMapper mapper) {
    std::u16string out(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = mapper(out.data(), static_cast<int32_t>(out.size()), text.data(),
                       static_cast<int32_t>(text.size()), "", &status);
    // Mapping can lengthen text: "straße" has 6 units, "STRASSE" has 7. On overflow ICU returns
    // the length needed, which sizes the second attempt.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(n), u'\0');
        // ICU functions do nothing when entered with a failure status, so it must be cleared
        // before the retry.
        status = U_ZERO_ERROR;
        n = mapper(out.data(), n, text.data(), static_cast<int32_t>(text.size()), "", &status);
    }
    if (U_FAILURE(status))
        return std::u16string(text);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::u16string ToUpper(std::u16string_view text) {
    return MapCase(text, u_strToUpper);
}
std::u16string ToLower(std::u16string_view text) {
    return MapCase(text, u_strToLower);
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    int result = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                  static_cast<int32_t>(b.size()),
                                  U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
    if (U_FAILURE(status))
        return a.compare(b);
    return result;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    // Case folding can change lengths, so compare folded forms rather than slicing first.
    std::u16string folded_text(text), folded_prefix(prefix);
    UErrorCode status = U_ZERO_ERROR;
    auto fold = [&status](std::u16string& s) {
        // Full case folding grows UTF-16 text at most threefold, so one pass suffices.
        std::u16string out(s.size() * 3 + 1, u'\0');
        int32_t n = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), s.data(),
                                  static_cast<int32_t>(s.size()), U_FOLD_CASE_DEFAULT, &status);
        out.resize(U_SUCCESS(status) ? static_cast<size_t>(n) : 0);
        s = std::move(out);
    };
    fold(folded_text);
    fold(folded_prefix);
    // One check covers both folds, since a failure in the first makes the second return at once.
    if (U_FAILURE(status))
        return false;
    // A text shorter than the prefix compares unequal because the lengths differ.
    return folded_text.compare(0, folded_prefix.size(), folded_prefix) == 0;
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    if (suffix.size() > text.size())
        return false;
    return EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace base
