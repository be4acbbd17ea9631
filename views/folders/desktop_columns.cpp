/*
 * Turns file sizes and write times into display text, and write times into seconds since 1970.
 * FileTimeFormatter remembers zone offsets by hour and date and time texts by day and second, so a
 * long list of files needs few system calls. FormatFileTime builds its text the same way without
 * remembering anything. Both give an empty string when a time cannot be converted or formatted.
 */
#include "views/folders/desktop_columns.h"

#include <cstdint>
#include <optional>

#include "locale/date_time_format.h"

namespace contora::views {

namespace {

constexpr double kSizeUnit = 1028.0;
constexpr ULONGLONG kTicksPerSecond = 10000000;
constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600;
// 3000-12-31 23:59:59 UTC, the last second the C run-time's 64-bit calendar holds.
constexpr ULONGLONG kLastRunTimeSecond = 32535215999;

// The file time as the local wall-clock time of its own instant.
bool LocalTimeOf(const FILETIME& write_time, SYSTEMTIME* local) {
    // The null zone means the current one. Its daylight rule is applied for the file's date, not
    // today's, so a summer file keeps its summer hour in winter.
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
    // The C run-time's conversion of the local calendar time gives back the instant itself
    // (its seconds since 1970), within the run-time's range; so the instant is counted
    // directly instead of converting to local time and back for every file.
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(write_time.dwHighDateTime) << 32) | write_time.dwLowDateTime;
    const ULONGLONG seconds = ticks / kTicksPerSecond;
    // The lower bound is tested first because the unsigned subtraction would wrap for a time
    // before 1970. Times out of range give 0, the same as the first second of 1970.
    if (seconds < kSecondsFrom1601To1970 || seconds - kSecondsFrom1601To1970 > kLastRunTimeSecond)
        return 0;
    return seconds - kSecondsFrom1601To1970;
}

namespace {

// The zone's offset (local minus universal, in seconds) at a second since 1601.
std::optional<LONGLONG> OffsetAt(ULONGLONG second) {
    const ULONGLONG ticks = second * kTicksPerSecond;
    const FILETIME universal{static_cast<DWORD>(ticks & 0xFFFFFFFFu),
                             static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME local{};
    FILETIME local_file{};
    if (!LocalTimeOf(universal, &local) || !SystemTimeToFileTime(&local, &local_file))
        return std::nullopt;
    const ULONGLONG local_ticks =
        (static_cast<ULONGLONG>(local_file.dwHighDateTime) << 32) | local_file.dwLowDateTime;
    // Subtracts as signed numbers, since zones west of Greenwich have negative offsets: two hours
    // ahead gives 7200, five behind gives -18000.
    return static_cast<LONGLONG>(local_ticks / kTicksPerSecond) - static_cast<LONGLONG>(second);
}

// Marks an hour without one usable offset; no real offset comes near this value.
constexpr LONGLONG kMixed = INT64_MIN;
constexpr ULONGLONG kSecondsPerHour = 3600;

}  // namespace

bool FileTimeFormatter::LocalTime(const FILETIME& write_time, SYSTEMTIME* local) {
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(write_time.dwHighDateTime) << 32) | write_time.dwLowDateTime;
    const ULONGLONG hour = ticks / kTicksPerSecond / kSecondsPerHour;
    auto known = m_offsets.find(hour);
    if (known == m_offsets.end()) {
        // Looks at the first and last second of the hour. If the clocks change in between, or
        // either conversion fails, the hour is stored as kMixed and its times are converted one by
        // one.
        const std::optional<LONGLONG> start = OffsetAt(hour * kSecondsPerHour);
        const std::optional<LONGLONG> end = OffsetAt(hour * kSecondsPerHour + kSecondsPerHour - 1);
        known = m_offsets.emplace(hour, start && end && *start == *end ? *start : kMixed).first;
    }
    if (known->second == kMixed)
        return LocalTimeOf(write_time, local);
    // Adds the offset in ticks, so the part below a second is kept.
    const LONGLONG shifted =
        static_cast<LONGLONG>(ticks) + known->second * static_cast<LONGLONG>(kTicksPerSecond);
    // A negative sum would turn into a huge tick count in the unsigned cast below.
    if (shifted < 0)
        return LocalTimeOf(write_time, local);
    const auto local_ticks = static_cast<ULONGLONG>(shifted);
    const FILETIME local_file{static_cast<DWORD>(local_ticks & 0xFFFFFFFFu),
                              static_cast<DWORD>(local_ticks >> 32)};
    return FileTimeToSystemTime(&local_file, local) != FALSE;
}

CString FileTimeFormatter::Format(const FILETIME& write_time) {
    SYSTEMTIME local{};
    if (!LocalTime(write_time, &local))
        return CString();
    // Packs the date into one key: 5 March 2024 gives 0x07E80305. The short date depends on
    // nothing else, so all files of a day share one text.
    const DWORD day = (static_cast<DWORD>(local.wYear) << 16) | (local.wMonth << 8) | local.wDay;
    // Seconds since local midnight, 47109 for 13:05:09; times on different days share the entry.
    const DWORD second = local.wHour * 3600u + local.wMinute * 60u + local.wSecond;
    auto date = m_dates.find(day);
    if (date == m_dates.end()) {
        WCHAR text[80] = {};
        // A failure returns before anything is stored, so the next call tries again.
        if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, text, 80))
            return CString();
        date = m_dates.emplace(day, CString(text)).first;
    }
    auto time = m_times.find(second);
    if (time == m_times.end()) {
        WCHAR text[80] = {};
        // LOCALE_NOUSEROVERRIDE gives the locale's own time format, while the date above follows
        // the user's settings. FormatFileTime has to use the same flags for the two texts to
        // agree.
        if (!GetTimeFormatW(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, &local, nullptr, text, 80))
            return CString();
        time = m_times.emplace(second, CString(text)).first;
    }
    CString text;
    text.Format(u"%s %s", date->second.GetString(), time->second.GetString());
    return text;
}

// Suits a single time: it converts and formats afresh at each call.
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
