/*
 * Answers locale queries from the stored data of one ICU locale. An LCID is turned into an ICU id,
 * the id selects a LocaleData, and the requested type picks a stored string or a value worked out
 * from the parsed short date or time picture. Types with a numeric form fill in both a number and
 * a text, and the flags passed by the caller decide which of the two is written. Failures set the
 * last error and return 0, while success returns a length in WCHARs.
 */
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstring>
#include <optional>

#include "base/format.h"
#include "code_point.h"
#include "locale/locale.h"
#include "locale_data.h"
#include "picture.h"
#include "result_buffer.h"

namespace {

using locale::FailWith;

// Windows keeps separators to at most 4 characters, and without the bidirectional marks
// that ICU puts around some separators (Arabic "d‏/M‏/y"): a reader takes the first
// character as the separator.
std::u16string CleanSeparator(std::u16string_view text, std::u16string_view fallback) {
    std::u16string out;
    // U16_NEXT advances i itself, by two units for a surrogate pair, so the loop header has no
    // increment.
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        if (u_charType(c) == U_FORMAT_CHAR) {
            continue;
        }
        locale::AppendCodePoint(out, c);
    }
    // Text that was empty or held nothing but format characters ends up here, so the caller still
    // gets a usable separator.
    if (out.empty()) {
        return std::u16string(fallback);
    }
    return out.substr(0, 4);
}

// 0 month-day-year, 1 day-month-year, 2 year-month-day, from the short date's field order.
DWORD DateOrder(const locale::Picture& picture) {
    // The first day number, month or year decides and later fields are not looked at: "dd.MM.yyyy"
    // stops at dd with 1, "yyyy/MM/dd" at yyyy with 2.
    for (const locale::PictureElement& element : picture) {
        if (element.letter == u'M') {
            return 0;
        }
        // ddd and dddd are weekday names under the same letter; they say nothing about the order
        // and are passed over.
        if (element.letter == u'd' && element.count <= 2) {
            return 1;
        }
        if (element.letter == u'y') {
            return 2;
        }
    }
    return 0;
}

// Looks for an hour, one literal and a minute in a row, so the space after a leading marker, as in
// "tt h:mm:ss", is not taken for the separator.
std::u16string TimeSeparator(const locale::Picture& picture) {
    for (std::size_t i = 0; i + 2 < picture.size(); ++i) {
        if ((picture[i].letter == u'h' || picture[i].letter == u'H') &&
            picture[i + 1].letter == 0 && picture[i + 2].letter == u'm') {
            return picture[i + 1].text;
        }
    }
    return {};
}

// The number is returned as raw bytes, not digits. Sizes count WCHARs, so a DWORD takes 2 of them,
// and that is also the answer to a size of 0.
int ReturnNumber(DWORD value, LPWSTR buffer, int size) {
    constexpr int kChars = sizeof(DWORD) / sizeof(WCHAR);
    if (!locale::IsValidBuffer(buffer, size)) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    if (size == 0) {
        return kChars;
    }
    if (size < kChars) {
        return FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    // The caller's buffer is only known to be aligned for WCHAR, so the bytes are copied instead
    // of stored through a DWORD pointer.
    std::memcpy(buffer, &value, sizeof(value));
    return kChars;
}

}  // namespace

int GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR buffer, int size) {
    // Has to be read before the next line strips the flag; the switch below matches bare types
    // only.
    const bool as_number = (type & LOCALE_RETURN_NUMBER) != 0;
    type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER);
    const std::string id = locale::LocaleIdFromLcid(lcid, locale::Category::kFormats);
    if (id.empty()) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    const locale::LocaleData& data = *locale::GetLocaleData(id);
    const locale::Picture short_date =
        locale::ParsePicture(data.short_date, locale::PictureKind::kDate);

    std::optional<DWORD> number;
    std::u16string text;
    switch (type) {
        case LOCALE_ILANGUAGE:
            // The low 16 bits are the language id without the sort id; 0x0407 is shown as "0407".
            number = data.lcid & 0xFFFF;
            text = base::Format(u"%04x", *number);
            break;
        case LOCALE_IDATE:
            number = DateOrder(short_date);
            text = base::Format(u"%u", *number);
            break;
        case LOCALE_SDATE:
            text = CleanSeparator(locale::FirstSeparator(short_date), u"/");
            break;
        case LOCALE_STIME:
            text = CleanSeparator(
                TimeSeparator(locale::ParsePicture(data.time_format, locale::PictureKind::kTime)),
                u":");
            break;
        case LOCALE_SSHORTDATE:
            text = data.short_date;
            break;
        case LOCALE_SLONGDATE:
            text = data.long_date;
            break;
        case LOCALE_STIMEFORMAT:
            text = data.time_format;
            break;
        case LOCALE_SSHORTTIME:
            text = data.short_time;
            break;
        case LOCALE_S1159:
            text = data.am;
            break;
        case LOCALE_S2359:
            text = data.pm;
            break;
        case LOCALE_SNAME:
            text = data.name;
            break;
        default:
            return FailWith(ERROR_INVALID_FLAGS);
    }
    if (as_number) {
        // Types that set only a text leave number empty, and asking for their numeric form is an
        // error in the flags.
        return number ? ReturnNumber(*number, buffer, size) : FailWith(ERROR_INVALID_FLAGS);
    }
    return locale::ReturnText(text, buffer, size);
}

int GetUserDefaultLocaleName(LPWSTR name, int size) {
    const locale::LocaleData& data =
        *locale::GetLocaleData(locale::UserLocaleId(locale::Category::kFormats));
    return locale::ReturnText(data.name, name, size);
}
