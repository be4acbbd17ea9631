/*
 * Formats a date or a time as text for a locale, following the Win32 contract. Both entry points
 * check the flags, then the buffer, then the locale and the time, so that order decides which
 * error is reported when several arguments are bad. The picture comes from the caller or from the
 * locale's data; it is parsed, for times trimmed according to the flags, and then formatted.
 * ReturnText hands over the result or the size needed.
 */
#include "locale/date_time_format.h"

#include "locale_data.h"
#include "picture.h"
#include "result_buffer.h"

namespace {

using locale::FailWith;

// An empty id means the lcid was not recognised. It must be caught here, because GetLocaleData
// would answer an empty id with the en_US data.
const locale::LocaleData* DataForLcid(LCID lcid) {
    const std::string id = locale::LocaleIdFromLcid(lcid, locale::Category::kFormats);
    return id.empty() ? nullptr : locale::GetLocaleData(id);
}

SYSTEMTIME NowOrGiven(const SYSTEMTIME* time) {
    if (time) {
        return *time;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

// The date fields checked, with the day of the week worked out from them.
bool CompleteDate(SYSTEMTIME* date) {
    // Clearing the time fields keeps an hour such as 24 from failing a call that formats just the
    // date. The trip through FILETIME rejects days that do not exist, such as 30 February, and
    // yields the weekday whatever the caller put in wDayOfWeek.
    SYSTEMTIME day_only = *date;
    day_only.wHour = day_only.wMinute = day_only.wSecond = day_only.wMilliseconds = 0;
    FILETIME file_time{};
    SYSTEMTIME normalised{};
    if (!SystemTimeToFileTime(&day_only, &file_time) ||
        !FileTimeToSystemTime(&file_time, &normalised)) {
        return false;
    }
    date->wDayOfWeek = normalised.wDayOfWeek;
    return true;
}

}  // namespace

int GetDateFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR buffer,
                   int size) {
    constexpr DWORD kKnownFlags = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;
    const DWORD style = flags & (DATE_SHORTDATE | DATE_LONGDATE);
    // A style picks one of the locale's own pictures, so it cannot be combined with the other
    // style or with a picture from the caller.
    if ((flags & ~kKnownFlags) != 0 || style == (DATE_SHORTDATE | DATE_LONGDATE) ||
        (picture && style != 0)) {
        return FailWith(ERROR_INVALID_FLAGS);
    }
    if (!locale::IsValidBuffer(buffer, size)) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    const locale::LocaleData* data = DataForLcid(lcid);
    SYSTEMTIME when = NowOrGiven(date);
    if (!data || !CompleteDate(&when)) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view text =
        picture ? std::u16string_view(picture)
                : (style == DATE_LONGDATE ? data->long_date : data->short_date);
    const locale::Picture parsed = locale::ParsePicture(text, locale::PictureKind::kDate);
    return locale::ReturnText(locale::FormatPicture(parsed, when, *data), buffer, size);
}

int GetTimeFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR buffer,
                   int size) {
    constexpr DWORD kKnownFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                                  TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
    if ((flags & ~kKnownFlags) != 0) {
        return FailWith(ERROR_INVALID_FLAGS);
    }
    if (!locale::IsValidBuffer(buffer, size)) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    const locale::LocaleData* data = DataForLcid(lcid);
    const SYSTEMTIME when = NowOrGiven(time);
    if (!data || when.wHour > 23 || when.wMinute > 59 || when.wSecond > 59 ||
        when.wMilliseconds > 999) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    locale::Picture parsed = locale::ParsePicture(
        picture ? std::u16string_view(picture) : std::u16string_view(data->time_format),
        locale::PictureKind::kTime);
    // TIME_NOMINUTESORSECONDS drops the seconds here and the minutes below: 2:07:09 PM becomes 2
    // PM.
    if (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) {
        locale::RemoveFields(parsed, u's');
    }
    if (flags & TIME_NOMINUTESORSECONDS) {
        locale::RemoveFields(parsed, u'm');
    }
    // Changing h to H turns 2 into 14 and midnight's 12 into 0. The marker is removed below
    // because it would be redundant beside a 24-hour clock.
    if (flags & TIME_FORCE24HOURFORMAT) {
        locale::ReplaceLetter(parsed, u'h', u'H');
    }
    if (flags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)) {
        locale::RemoveFields(parsed, u't');
    }
    return locale::ReturnText(locale::FormatPicture(parsed, when, *data), buffer, size);
}
