#include "views/folders/desktop_columns.h"

#include <ctime>

#include "locale/date_time_format.h"

namespace contora::views {

namespace {

constexpr double kSizeUnit = 1028.0;

// The file time as the local wall-clock time of its own instant.
bool LocalTimeOf(const FILETIME& write_time, SYSTEMTIME* local) {
    SYSTEMTIME universal{};
    return FileTimeToSystemTime(&write_time, &universal) &&
           SystemTimeToTzSpecificLocalTime(nullptr, &universal, local);
}

}  // namespace

CString FormatFileSize(ULONGLONG size, const CString& unit) {
    // Dividing the whole size keeps a file above 4 GB from showing as its low 32 bits.
    const auto units =
        static_cast<ULONGLONG>((static_cast<double>(size) + kSizeUnit - 1.0) / kSizeUnit);
    CString text;
    text.Format(u"%I64u%s", units, unit.GetString());
    return text;
}

ULONGLONG RecordTimeOf(const FILETIME& write_time) {
    SYSTEMTIME local{};
    if (!LocalTimeOf(write_time, &local))
        return 0;
    std::tm calendar{};
    calendar.tm_year = local.wYear - 1900;
    calendar.tm_mon = local.wMonth - 1;
    calendar.tm_mday = local.wDay;
    calendar.tm_hour = local.wHour;
    calendar.tm_min = local.wMinute;
    calendar.tm_sec = local.wSecond;
    calendar.tm_isdst = -1;
    const __time64_t seconds = _mktime64(&calendar);
    return seconds < 0 ? 0 : static_cast<ULONGLONG>(seconds);
}

CString FileTimeFormatter::Format(const FILETIME& write_time) {
    SYSTEMTIME local{};
    if (!LocalTimeOf(write_time, &local))
        return CString();
    const DWORD day = (static_cast<DWORD>(local.wYear) << 16) | (local.wMonth << 8) | local.wDay;
    const DWORD second = local.wHour * 3600u + local.wMinute * 60u + local.wSecond;
    auto date = m_dates.find(day);
    if (date == m_dates.end()) {
        WCHAR text[80] = {};
        if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, text, 80))
            return CString();
        date = m_dates.emplace(day, CString(text)).first;
    }
    auto time = m_times.find(second);
    if (time == m_times.end()) {
        WCHAR text[80] = {};
        if (!GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &local, nullptr, text, 80))
            return CString();
        time = m_times.emplace(second, CString(text)).first;
    }
    CString text;
    text.Format(u"%s %s", date->second.GetString(), time->second.GetString());
    return text;
}

CString FormatFileTime(const FILETIME& write_time) {
    SYSTEMTIME local{};
    if (!LocalTimeOf(write_time, &local))
        return CString();
    WCHAR date[80] = {};
    WCHAR time[80] = {};
    if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, 80) ||
        !GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &local, nullptr, time, 80))
        return CString();
    CString text;
    text.Format(u"%s %s", date, time);
    return text;
}

}  // namespace contora::views
