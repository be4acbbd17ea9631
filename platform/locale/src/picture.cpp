/*
 * Turns ICU date and time patterns into Windows pictures, and Windows pictures into text. A
 * pattern is rewritten once into picture syntax; a picture string is then parsed into a list of
 * fields and literals, which can be edited and finally formatted against a SYSTEMTIME and a
 * locale's names. The parser merges neighbouring literals, and the code that removes fields or
 * looks for separators relies on finding a whole separator in one element. No state is kept
 * between calls.
 */
#include "picture.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/format.h"

namespace locale {
namespace {

// Letters of the other kind count as literal text: "hh" in a date picture is printed as it stands.
bool IsPictureLetter(WCHAR c, PictureKind kind) {
    const std::u16string_view letters = kind == PictureKind::kDate ? u"dMyg" : u"hHmst";
    return letters.find(c) != std::u16string_view::npos;
}

bool IsAsciiLetter(WCHAR c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Extends a literal at the end of the picture instead of adding a second one, so two literals
// never stand side by side in a parsed picture. An empty text adds no element, which would
// otherwise look like a separator.
void AppendLiteral(Picture& picture, std::u16string_view text) {
    if (text.empty()) {
        return;
    }
    if (!picture.empty() && picture.back().letter == 0) {
        picture.back().text += text;
    } else {
        picture.push_back(PictureElement{0, 0, std::u16string(text)});
    }
}

// digits is a minimum width: 5 with 2 digits gives "05", while 12 with 1 digit stays "12".
std::u16string Number(int value, int digits) {
    return base::Format(u"%0*d", digits, value);
}

// The first character of a marker ("A" of "AM"), a whole surrogate pair if need be.
std::u16string FirstCharacter(const std::u16string& text) {
    if (text.size() >= 2 && U16_IS_LEAD(text[0]) && U16_IS_TRAIL(text[1])) {
        return text.substr(0, 2);
    }
    return text.substr(0, 1);
}

// The Windows picture field for an ICU pattern field, or empty to leave it out.
std::u16string WindowsField(WCHAR letter, int count) {
    switch (letter) {
        case u'd':
            return count == 1 ? u"d" : u"dd";
        case u'M':
        case u'L':
            // Any other length, including ICU's five-letter narrow form, becomes the abbreviated
            // name.
            return count == 1 ? u"M" : count == 2 ? u"MM" : count == 4 ? u"MMMM" : u"MMM";
        case u'y':
        case u'u':
        case u'Y':
            return u"yyyy";  // four digits, also where ICU's short dates have two
        case u'E':
            return count == 4 ? u"dddd" : u"ddd";
        case u'c':
        case u'e':
            // With one or two letters ICU writes the weekday as a number, for which pictures have
            // no field.
            return count < 3 ? u"" : count == 4 ? u"dddd" : u"ddd";
        case u'G':
            return u"gg";
        // ICU's K counts hours from 0 to 11 and k from 1 to 24; pictures have no such fields, so
        // they share the 12-hour and 24-hour letters.
        case u'h':
        case u'K':
            return count == 1 ? u"h" : u"hh";
        case u'H':
        case u'k':
            return count == 1 ? u"H" : u"HH";
        case u'm':
            return count == 1 ? u"m" : u"mm";
        case u's':
            return count == 1 ? u"s" : u"ss";
        case u'a':
        case u'b':
        case u'B':
            return u"tt";
        default:
            return u"";
    }
}

// Literal text as a Windows picture writes it: runs of letters and quotes quoted, so that
// "d 'de' MMMM" keeps its word out of the fields.
std::u16string QuoteLiteral(std::u16string_view text) {
    // Only ASCII letters can be read as fields, so 年 or a dot goes out bare. A quote inside a
    // quoted run is doubled: o'clock becomes 'o''clock'.
    auto needs_quotes = [](WCHAR c) { return IsAsciiLetter(c) || c == u'\''; };
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!needs_quotes(text[i])) {
            out += text[i++];
            continue;
        }
        out += u'\'';
        for (; i < text.size() && needs_quotes(text[i]); ++i) {
            out += text[i];
            if (text[i] == u'\'') {
                out += u'\'';
            }
        }
        out += u'\'';
    }
    return out;
}

}  // namespace

// Splits the text into quoted literals, runs of one picture letter, and single other characters.
// The run length becomes the field's count, so "ddd" is one element with count 3 and "dM" is two
// elements.
Picture ParsePicture(std::u16string_view text, PictureKind kind) {
    Picture picture;
    std::size_t i = 0;
    while (i < text.size()) {
        const WCHAR c = text[i];
        if (c == u'\'') {
            std::u16string literal;
            ++i;
            // A missing closing quote is no error: the rest of the text becomes the literal.
            while (i < text.size()) {
                if (text[i] == u'\'') {
                    // A doubled quote inside quotes stands for one quote and does not end the
                    // literal; this has to be tested before the closing quote.
                    if (i + 1 < text.size() && text[i + 1] == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += text[i++];
            }
            AppendLiteral(picture, literal);
        } else if (IsPictureLetter(c, kind)) {
            std::size_t end = i;
            while (end < text.size() && text[end] == c) {
                ++end;
            }
            picture.push_back(PictureElement{c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            AppendLiteral(picture, text.substr(i, 1));
            ++i;
        }
    }
    return picture;
}

// Each literal is a whole separator, so one neighbour goes with the field. In "h:mm:ss tt",
// removing s erases the second colon and ss, and the space before tt stays. A field without a
// literal on either side is erased alone.
void RemoveFields(Picture& picture, WCHAR letter) {
    for (std::size_t i = 0; i < picture.size();) {
        if (picture[i].letter != letter) {
            ++i;
            continue;
        }
        if (i > 0 && picture[i - 1].letter == 0) {
            picture.erase(picture.begin() + static_cast<std::ptrdiff_t>(i - 1),
                          picture.begin() + static_cast<std::ptrdiff_t>(i + 1));
            // Two elements are gone, beginning one before i, so the element that followed the
            // field now sits at i - 1 and is examined next.
            --i;
        } else if (i + 1 < picture.size() && picture[i + 1].letter == 0) {
            picture.erase(picture.begin() + static_cast<std::ptrdiff_t>(i),
                          picture.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else {
            picture.erase(picture.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The count stays, so turning h into H makes "hh" into "HH" and keeps the leading zero.
void ReplaceLetter(Picture& picture, WCHAR from, WCHAR to) {
    for (PictureElement& element : picture) {
        if (element.letter == from) {
            element.letter = to;
        }
    }
}

std::u16string FormatPicture(const Picture& picture, const SYSTEMTIME& time,
                             const LocaleData& data) {
    // Month names take their "with a day" form when the picture shows a day number.
    const bool has_day_number =
        std::any_of(picture.begin(), picture.end(),
                    [](const PictureElement& e) { return e.letter == u'd' && e.count <= 2; });
    std::u16string out;
    for (const PictureElement& e : picture) {
        const int n = e.count;
        switch (e.letter) {
            case 0:
                out += e.text;
                break;
            case u'd':
                // Up to two letters print the day of the month, three the short weekday name, more
                // the full one. The remainder keeps an out-of-range weekday inside the table.
                out += n <= 2 ? Number(time.wDay, n)
                              : data.day_names[n == 3 ? 0 : 1][time.wDayOfWeek % 7];
                break;
            case u'M':
                // The name table starts at January 0, so wMonth 1 maps to 12 % 12 = 0 and wMonth
                // 12 to 23 % 12 = 11. A month of 0 lands on December instead of outside the table.
                out += n <= 2 ? Number(time.wMonth, n)
                              : data.month_names[has_day_number ? 1 : 0][n == 3 ? 0 : 1]
                                                [(time.wMonth + 11) % 12];
                break;
            case u'y':
                // For 2024, y gives "4", yy gives "24", and three or more letters give "2024".
                out += n == 1   ? Number(time.wYear % 10, 1)
                       : n == 2 ? Number(time.wYear % 100, 2)
                                : Number(time.wYear, 4);
                break;
            case u'g':
                out += data.eras[1];  // SYSTEMTIME years are all of the common era
                break;
            case u'h':
                // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1. More
                // than two letters pad no further than two digits.
                out += Number(time.wHour % 12 == 0 ? 12 : time.wHour % 12, std::min(n, 2));
                break;
            case u'H':
                out += Number(time.wHour, std::min(n, 2));
                break;
            case u'm':
                out += Number(time.wMinute, std::min(n, 2));
                break;
            case u's':
                out += Number(time.wSecond, std::min(n, 2));
                break;
            case u't': {
                const std::u16string& marker = time.wHour < 12 ? data.am : data.pm;
                out += n == 1 ? FirstCharacter(marker) : marker;
                break;
            }
        }
    }
    return out;
}

// Literal text is unquoted into a buffer and written, newly quoted, only when a field that Windows
// knows follows or the pattern ends. Text on both sides of a dropped field therefore joins into
// one literal.
std::u16string PictureFromIcuPattern(std::u16string_view pattern) {
    std::u16string out;
    std::u16string literal;
    auto flush = [&] {
        out += QuoteLiteral(literal);
        literal.clear();
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const WCHAR c = pattern[i];
        if (c == u'\'') {
            // In ICU patterns a doubled quote outside quotes is also a literal quote, whereas
            // ParsePicture would read it as an empty quoted text. Hence it goes into the buffer
            // and is requoted by QuoteLiteral.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        literal += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += pattern[i];
            }
        } else if (IsAsciiLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) {
                ++end;
            }
            const std::u16string field = WindowsField(c, static_cast<int>(end - i));
            if (!field.empty()) {
                flush();
                out += field;
            }
            // Skips the whole run even when the field is dropped, so its letters never reach the
            // literal text.
            i = end;
        } else {
            literal += c == u'\u202F' ? u' ' : c;  // CLDR's narrow space before AM/PM
            ++i;
        }
    }
    flush();
    // A field dropped at either end leaves its space behind: "HH:mm:ss zzzz" is "HH:mm:ss " at
    // this point. Other punctuation is kept, and a result of nothing but spaces becomes empty.
    const auto first = out.find_first_not_of(u' ');
    const auto last = out.find_last_not_of(u' ');
    return first == std::u16string::npos ? std::u16string() : out.substr(first, last - first + 1);
}

std::u16string FirstSeparator(const Picture& picture) {
    // Written as i + 2 < size because size() - 2 would wrap around for pictures of fewer than two
    // elements. A literal at the start or end is never returned, as it lacks a field on one side.
    for (std::size_t i = 0; i + 2 < picture.size(); ++i) {
        if (picture[i].letter != 0 && picture[i + 1].letter == 0 && picture[i + 2].letter != 0) {
            return picture[i + 1].text;
        }
    }
    return {};
}

}  // namespace locale
