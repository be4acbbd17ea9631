// Windows date and time pictures: parsing, editing, formatting, and conversion from ICU's
// pattern syntax.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "locale_data.h"

namespace locale {

// One element of a picture: a field (a run of one picture letter) or literal text.
struct PictureElement {
    WCHAR letter = 0;  // 0 for literal text
    int count = 0;
    std::u16string text;  // the literal text, quotes resolved
};
using Picture = std::vector<PictureElement>;

// Date pictures know d M y g; time pictures h H m s t. Every other character is literal.
enum class PictureKind { kDate, kTime };

Picture ParsePicture(std::u16string_view picture, PictureKind kind);

// Drops every field of a letter together with the separator before it (or after it, for
// a field that starts the picture): "h:mm:ss tt" without s is "h:mm tt".
void RemoveFields(Picture& picture, WCHAR letter);
void ReplaceLetter(Picture& picture, WCHAR from, WCHAR to);

// The text of a date or time; fields a picture kind does not know never reach here.
std::u16string FormatPicture(const Picture& picture, const SYSTEMTIME& time,
                             const LocaleData& data);

// An ICU pattern ("EEEE, d. MMMM y") as a Windows picture ("dddd, d. MMMM yyyy"); ICU fields
// that Windows pictures cannot express (time zones, fractions of seconds) are left out.
std::u16string PictureFromIcuPattern(std::u16string_view pattern);

// The literal text between the first two fields of a picture, or empty.
std::u16string FirstSeparator(const Picture& picture);

}  // namespace locale
