// File times, system times and the C run-time's 64-bit calendar.
//
// A FILETIME counts 100-nanosecond units since 1601-01-01 00:00:00 UTC. Local times follow
// the process's time zone (the TZ environment variable, read again on every call), with the
// daylight-saving rule in force at the instant converted. A local time that falls into the
// hour repeated when daylight saving ends is ambiguous; converting it back to UTC gives
// one of its two instants, whichever the C library's mktime picks (glibc's choice depends on
// the conversions it made before, so callers must not rely on either).
// A local time inside the hour skipped when daylight saving starts is read with one of the
// two offsets around it (02:30 in Berlin's gap becomes 00:30 or 01:30 UTC).
//
// Not provided: time zone enumeration and GetTimeZoneInformation.
#pragma once

#include <ctime>

#include "base/types.h"

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;
using LPFILETIME = FILETIME*;

struct SYSTEMTIME {
    WORD wYear;       // 1601..30827
    WORD wMonth;      // 1..12
    WORD wDayOfWeek;  // 0 Sunday..6 Saturday
    WORD wDay;        // 1..31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using PSYSTEMTIME = SYSTEMTIME*;
using LPSYSTEMTIME = SYSTEMTIME*;

// A Windows time zone: local = UTC - (Bias + StandardBias or DaylightBias) minutes. The
// transition dates use wYear 0 with wDay as the week of the month (5 = last) and
// wDayOfWeek as the day; a zone without daylight saving has DaylightDate.wMonth 0.
struct TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;

void GetSystemTimeAsFileTime(LPFILETIME file_time);
void GetSystemTime(LPSYSTEMTIME system_time);
void GetLocalTime(LPSYSTEMTIME local_time);

// FALSE with ERROR_INVALID_PARAMETER for a file time at or beyond 2^63 or a null argument.
BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time);
// FALSE with ERROR_INVALID_PARAMETER when a field is out of range (year 1601..30827, month,
// day within the month, hour < 24, minute and second < 60, milliseconds < 1000);
// wDayOfWeek is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time);

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time);
BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time);
// A null zone is the process's own time zone.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* time_zone,
                                     const SYSTEMTIME* universal_time, LPSYSTEMTIME local_time);

// -1, 0 or 1.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

// The C run-time's 64-bit calendar: seconds since 1970-01-01 00:00:00 UTC. As in the
// Windows run-time, its valid range is 1970-01-01 00:00:00 UTC to 3000-12-31 23:59:59 UTC:
// _mktime64 of a date outside it (any year before 1900 among them) returns -1, and
// _localtime64_s of such a time fails with EINVAL.
using __time64_t = std::int64_t;
using errno_t = int;
__time64_t _time64(__time64_t* destination);
errno_t _localtime64_s(std::tm* result, const __time64_t* time);
// Normalises *local_time like mktime (tm_isdst < 0: the rule in force decides).
__time64_t _mktime64(std::tm* local_time);

namespace base {

inline constexpr std::int64_t kFileTimeUnitsPerSecond = 10'000'000;
// 1970-01-01 00:00:00 UTC as a FILETIME.
inline constexpr std::uint64_t kUnixEpochAsFileTime = 116'444'736'000'000'000ULL;

inline constexpr std::uint64_t FileTimeToUInt64(const FILETIME& file_time) {
    return (static_cast<std::uint64_t>(file_time.dwHighDateTime) << 32) | file_time.dwLowDateTime;
}
inline constexpr FILETIME FileTimeFromUInt64(std::uint64_t units) {
    return FILETIME{static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
}

// A POSIX time (seconds and nanoseconds since 1970) as a FILETIME; nanoseconds below the
// 100-ns unit are dropped. Times before 1601 clamp to 0.
FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds = 0);
// Whole seconds since 1970, rounded down; *nanoseconds (if given) receives the rest.
std::int64_t UnixFromFileTime(const FILETIME& file_time, std::int64_t* nanoseconds = nullptr);

}  // namespace base
