/*
 * Implements Windows-style time calls on POSIX time functions and its own calendar arithmetic.
 * Values meet in one form, a signed 64-bit count of 100-nanosecond units since 1601, which the
 * helpers split into calendar fields or build from them. Local time takes one of two paths: the
 * process's zone through localtime_r and mktime, or a caller's TIME_ZONE_INFORMATION through
 * ZoneBiasAt. The public calls check ranges before using the helpers, which rely on valid months
 * and non-negative units.
 */
#include "base/time.h"

#include <cerrno>
#include <chrono>

#include "base/error.h"

namespace {

constexpr std::int64_t kUnitsPerMillisecond = 10'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kUnitsPerDay = kSecondsPerDay * base::kFileTimeUnitsPerSecond;
constexpr std::int64_t kUnixEpochSeconds1601 = 11'644'473'600;  // 1601 → 1970
// The largest count that stays non-negative as a signed 64-bit value; the arithmetic here is
// signed.
constexpr std::int64_t kMaxFileTime = 0x7FFF'FFFF'FFFF'FFFF;
constexpr std::int64_t kMaxTime64 = 32'535'215'999;  // 3000-12-31 23:59:59 UTC

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the end: 2000-02-29 belongs to
    // counted year 1999.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so the
    // latter gives 0.
    return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil, which undoes the same shift to years starting in March.
constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    // Subtracting 146096 first makes the division round down for negative days.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146097);
    // The corrections remove leap days before dividing by 365. For the last day of an era, 146096,
    // they give (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would be 400.
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned mp = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 of the shifted year are January and February, for which the return line
    // adds one to the year.
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

constexpr std::int64_t kDays1601To1970 = -DaysFromCivil(1601, 1, 1);
// Ties the calendar formula to the constant at compile time: 134774 days of 86400 seconds.
static_assert(kDays1601To1970 * kSecondsPerDay == kUnixEpochSeconds1601);

constexpr bool IsLeapYear(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table. February has 28 days in 1900 and 29 in 2000.
constexpr unsigned DaysInMonth(unsigned year, unsigned month) {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Units since 1601 → calendar fields; the caller has checked the range.
SYSTEMTIME SystemTimeFromUnits(std::int64_t units) {
    const std::int64_t days = units / kUnitsPerDay;
    std::int64_t rest = units % kUnitsPerDay;
    const CivilDate date = CivilFromDays(days - kDays1601To1970);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    // Sunday is 0, so day 0 has to give 1.
    st.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    st.wHour = static_cast<WORD>(rest / (3600 * base::kFileTimeUnitsPerSecond));
    rest %= 3600 * base::kFileTimeUnitsPerSecond;
    st.wMinute = static_cast<WORD>(rest / (60 * base::kFileTimeUnitsPerSecond));
    rest %= 60 * base::kFileTimeUnitsPerSecond;
    st.wSecond = static_cast<WORD>(rest / base::kFileTimeUnitsPerSecond);
    rest %= base::kFileTimeUnitsPerSecond;
    // Whatever is left below a millisecond is dropped.
    st.wMilliseconds = static_cast<WORD>(rest / kUnitsPerMillisecond);
    return st;
}

// The month test must stand before DaysInMonth, which would otherwise index outside its table. The
// upper year keeps the unit count within 64 signed bits. The day of the week is not looked at.
bool IsValidSystemTime(const SYSTEMTIME& st) {
    return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 &&
           st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 &&
           st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

std::int64_t UnitsFromSystemTime(const SYSTEMTIME& st) {
    const std::int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDays1601To1970;
    const std::int64_t seconds = ((days * 24 + st.wHour) * 60 + st.wMinute) * 60 + st.wSecond;
    return seconds * base::kFileTimeUnitsPerSecond + st.wMilliseconds * kUnitsPerMillisecond;
}

// Rounds towards minus infinity where plain division rounds towards zero: -1 over 86400 gives -1,
// not 0. Times before 1970 need this to land on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The offset of local time from UTC, in seconds, at a POSIX instant.
bool LocalOffsetAt(std::int64_t unix_seconds, std::int64_t* offset) {
    // POSIX does not require localtime_r to read the time zone setting itself, so it is loaded
    // here.
    tzset();
    const auto t = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) {
        return false;
    }
    *offset = local.tm_gmtoff;
    return true;
}

// mktime that tells an error apart from the valid result -1.
bool MakeTime(std::tm* local, std::int64_t* unix_seconds) {
    // -1 is also the valid time one second before 1970, so only errno can tell the two apart. It
    // must be cleared first because a successful call need not reset it.
    errno = 0;
    const std::time_t result = std::mktime(local);
    if (result == static_cast<std::time_t>(-1) && errno != 0) {
        return false;
    }
    *unix_seconds = result;
    return true;
}

// Splits a count of wall-clock seconds into fields without applying a zone. For -1 the day is -1
// and the rest 86399, which is 1969-12-31 23:59:59.
std::tm BrokenDownFromCivilSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t rest = seconds - days * kSecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    std::tm tm{};
    tm.tm_year = static_cast<int>(date.year - 1900);
    tm.tm_mon = static_cast<int>(date.month) - 1;
    tm.tm_mday = static_cast<int>(date.day);
    tm.tm_hour = static_cast<int>(rest / 3600);
    tm.tm_min = static_cast<int>(rest / 60 % 60);
    tm.tm_sec = static_cast<int>(rest % 60);
    // A negative value makes mktime work out for itself whether daylight time applies.
    tm.tm_isdst = -1;
    return tm;
}

// The local time of a rule-based Windows time zone: the transition of `rule` in `year`, as
// seconds since 1970 of its local wall-clock time.
std::int64_t TransitionLocalSeconds(const SYSTEMTIME& rule, unsigned year) {
    std::int64_t day;
    if (rule.wYear != 0) {  // an absolute date
        day = DaysFromCivil(year, rule.wMonth, rule.wDay);
    } else {
        const std::int64_t first = DaysFromCivil(year, rule.wMonth, 1);
        // Day 0 gives 4, Thursday. Adding 11 rather than 4 keeps the sum positive for days before
        // 1970, where the remainder can be as low as -6.
        const int first_weekday = static_cast<int>((first % 7 + 11) % 7);  // 1970-01-01: Thu
        // Finds the first matching weekday, then adds whole weeks. For week 5 and Sunday in
        // November 2024, the first is the 3rd and four weeks more is 1 December, so the loop steps
        // back to the 24th.
        day = first + (rule.wDayOfWeek - first_weekday + 7) % 7 + 7 * (rule.wDay - 1);
        while (day >= first + DaysInMonth(year, rule.wMonth)) {
            day -= 7;  // week 5 means the last one
        }
    }
    return day * kSecondsPerDay + rule.wHour * 3600 + rule.wMinute * 60 + rule.wSecond;
}

// Bias in minutes (UTC = local + bias) of a Windows time zone at a UTC instant.
LONG ZoneBiasAt(const TIME_ZONE_INFORMATION& zone, std::int64_t unix_seconds) {
    // A month of 0 in either rule means that the zone has no daylight time.
    if (zone.DaylightDate.wMonth == 0 || zone.StandardDate.wMonth == 0) {
        return zone.Bias + zone.StandardBias;
    }
    // The rules apply to the local year. With a bias of 300, 00:30 UTC on 1 January is still 19:30
    // on 31 December.
    const auto year = static_cast<unsigned>(
        CivilFromDays(FloorDiv(unix_seconds - zone.Bias * 60, kSecondsPerDay)).year);
    // Daylight time starts at a standard-time wall clock and ends at a daylight one.
    const std::int64_t daylight_start =
        TransitionLocalSeconds(zone.DaylightDate, year) + (zone.Bias + zone.StandardBias) * 60;
    // With a bias of 300 and a daylight bias of -60, a change at 02:00 falls at 07:00 UTC in
    // spring but at 06:00 UTC in autumn.
    const std::int64_t daylight_end =
        TransitionLocalSeconds(zone.StandardDate, year) + (zone.Bias + zone.DaylightBias) * 60;
    // When the start comes after the end within the year, as in southern zones, daylight time
    // spans the new year and covers both ends of it.
    const bool daylight = daylight_start < daylight_end
                              ? unix_seconds >= daylight_start && unix_seconds < daylight_end
                              : unix_seconds >= daylight_start || unix_seconds < daylight_end;
    return zone.Bias + (daylight ? zone.DaylightBias : zone.StandardBias);
}

std::int64_t NowUnits() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto units =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            now);
    return units.count() + static_cast<std::int64_t>(base::kUnixEpochAsFileTime);
}

// Lets a BOOL function set the last error and return FALSE in one statement.
bool Fail(DWORD error) {
    SetLastError(error);
    return false;
}

}  // namespace

void GetSystemTimeAsFileTime(LPFILETIME file_time) {
    if (file_time) {
        *file_time = base::FileTimeFromUInt64(static_cast<std::uint64_t>(NowUnits()));
    }
}

void GetSystemTime(LPSYSTEMTIME system_time) {
    if (system_time) {
        *system_time = SystemTimeFromUnits(NowUnits());
    }
}

void GetLocalTime(LPSYSTEMTIME local_time) {
    if (!local_time) {
        return;
    }
    const FILETIME now = base::FileTimeFromUInt64(static_cast<std::uint64_t>(NowUnits()));
    FILETIME local{};
    // If no local time can be worked out, the caller gets UTC rather than an unwritten structure.
    if (!FileTimeToLocalFileTime(&now, &local)) {
        local = now;
    }
    *local_time = SystemTimeFromUnits(static_cast<std::int64_t>(base::FileTimeToUInt64(local)));
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time) {
    // A larger value would turn negative in the signed cast, and SystemTimeFromUnits needs a
    // non-negative count.
    if (!file_time || !system_time || base::FileTimeToUInt64(*file_time) > kMaxFileTime) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *system_time =
        SystemTimeFromUnits(static_cast<std::int64_t>(base::FileTimeToUInt64(*file_time)));
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time) {
    if (!system_time || !file_time || !IsValidSystemTime(*system_time)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *file_time =
        base::FileTimeFromUInt64(static_cast<std::uint64_t>(UnitsFromSystemTime(*system_time)));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time) {
    if (!file_time || !local_file_time) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const auto units = static_cast<std::int64_t>(base::FileTimeToUInt64(*file_time));
    std::int64_t offset = 0;
    // The offset is looked up at the converted instant, not at the current time, so a summer time
    // gets the summer offset even in winter. A file time with its top bit set shows up as negative
    // and is refused.
    if (units < 0 || !LocalOffsetAt(base::UnixFromFileTime(*file_time), &offset)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const std::int64_t local = units + offset * base::kFileTimeUnitsPerSecond;
    // Just after the start of 1601, a zone west of UTC would give a time before the range begins.
    if (local < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *local_file_time = base::FileTimeFromUInt64(static_cast<std::uint64_t>(local));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time) {
    if (!local_file_time || !file_time) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    const auto units = static_cast<std::int64_t>(base::FileTimeToUInt64(*local_file_time));
    if (units < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::int64_t nanoseconds = 0;
    const std::int64_t local_seconds = base::UnixFromFileTime(*local_file_time, &nanoseconds);
    // The wall-clock fields go through mktime, which finds the UTC instant for them in the
    // process's zone.
    std::tm tm = BrokenDownFromCivilSeconds(local_seconds);
    std::int64_t utc_seconds = 0;
    if (!MakeTime(&tm, &utc_seconds)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Shifting the given count by the difference, rather than rebuilding it from whole seconds,
    // keeps the fraction of a second. Two hours east of UTC the difference is -7200 seconds.
    const std::int64_t utc = units + (utc_seconds - local_seconds) * base::kFileTimeUnitsPerSecond;
    if (utc < 0) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    *file_time = base::FileTimeFromUInt64(static_cast<std::uint64_t>(utc));
    return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* time_zone,
                                     const SYSTEMTIME* universal_time, LPSYSTEMTIME local_time) {
    FILETIME utc{};
    // SystemTimeToFileTime also rejects a null or invalid universal time.
    if (!local_time || !SystemTimeToFileTime(universal_time, &utc)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    FILETIME local{};
    if (!time_zone) {
        // The failed call has already set the last error.
        if (!FileTimeToLocalFileTime(&utc, &local)) {
            return FALSE;
        }
    } else {
        const LONG bias = ZoneBiasAt(*time_zone, base::UnixFromFileTime(utc));
        // The bias is UTC minus local, so it is subtracted here: with 300, 12:00 UTC becomes
        // 07:00.
        const std::int64_t units = static_cast<std::int64_t>(base::FileTimeToUInt64(utc)) -
                                   std::int64_t{bias} * 60 * base::kFileTimeUnitsPerSecond;
        if (units < 0) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        local = base::FileTimeFromUInt64(static_cast<std::uint64_t>(units));
    }
    return FileTimeToSystemTime(&local, local_time);
}

// Both pointers must be valid, as they are dereferenced unchecked. The comparison is unsigned over
// the full 64 bits.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
    const std::uint64_t a = base::FileTimeToUInt64(*first);
    const std::uint64_t b = base::FileTimeToUInt64(*second);
    return a < b ? -1 : (a > b ? 1 : 0);
}

__time64_t _time64(__time64_t* destination) {
    const __time64_t now =
        FloorDiv(NowUnits(), base::kFileTimeUnitsPerSecond) - kUnixEpochSeconds1601;
    if (destination) {
        *destination = now;
    }
    return now;
}

errno_t _localtime64_s(std::tm* result, const __time64_t* time) {
    if (!result) {
        return EINVAL;
    }
    // A missing or out-of-range time still overwrites the result, with -1 in the standard fields,
    // so stale values cannot pass for a converted time.
    if (!time || *time < 0 || *time > kMaxTime64) {
        *result = std::tm{};
        result->tm_sec = result->tm_min = result->tm_hour = result->tm_mday = result->tm_mon =
            result->tm_year = result->tm_wday = result->tm_yday = result->tm_isdst = -1;
        return EINVAL;
    }
    tzset();
    const auto t = static_cast<std::time_t>(*time);
    if (!localtime_r(&t, result)) {
        return EINVAL;
    }
    return 0;
}

__time64_t _mktime64(std::tm* local_time) {
    if (!local_time) {
        return -1;
    }
    // mktime rewrites its argument, so it gets a copy and the caller's fields change only on
    // success. They then come back normalised: 32 January becomes 1 February.
    std::tm normalised = *local_time;
    std::int64_t seconds = 0;
    if (!MakeTime(&normalised, &seconds) || seconds < 0 || seconds > kMaxTime64) {
        return -1;
    }
    *local_time = normalised;
    return seconds;
}

namespace base {

FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    // The nanoseconds may be negative or exceed a second. Flooring carries whole seconds over and
    // leaves a rest from 0 to 999,999,999: 0 seconds and -1 nanosecond become -1 and 999,999,999.
    const std::int64_t whole = seconds + FloorDiv(nanoseconds, 1'000'000'000);
    const std::int64_t rest = nanoseconds - FloorDiv(nanoseconds, 1'000'000'000) * 1'000'000'000;
    constexpr std::int64_t kMaxSeconds =
        kMaxFileTime / kFileTimeUnitsPerSecond - kUnixEpochSeconds1601;
    // Times outside the range are clamped to its ends instead of failing.
    if (whole < -kUnixEpochSeconds1601) {
        return FILETIME{0, 0};
    }
    // The last whole second is clamped too, since its fraction could pass the maximum; this also
    // keeps the multiplication below from overflowing.
    if (whole >= kMaxSeconds) {
        return FileTimeFromUInt64(static_cast<std::uint64_t>(kMaxFileTime));
    }
    const std::int64_t units =
        (whole + kUnixEpochSeconds1601) * kFileTimeUnitsPerSecond + rest / 100;
    return FileTimeFromUInt64(static_cast<std::uint64_t>(units));
}

// The nanoseconds count forward from the returned second, even before 1970, so they are never
// negative. They come in steps of 100.
std::int64_t UnixFromFileTime(const FILETIME& file_time, std::int64_t* nanoseconds) {
    const std::uint64_t units = FileTimeToUInt64(file_time);
    const auto seconds = static_cast<std::int64_t>(units / kFileTimeUnitsPerSecond);
    if (nanoseconds) {
        *nanoseconds = static_cast<std::int64_t>(units % kFileTimeUnitsPerSecond) * 100;
    }
    return seconds - kUnixEpochSeconds1601;
}

}  // namespace base
