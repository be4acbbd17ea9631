// The folders tab's detail columns: the texts of the size and date columns and the time kept
// in a palette record. Pure functions; VrCtDesktopView::FillItemColumns (desktop_columns.cpp)
// puts them into the palette.
#pragma once

#include <map>

#include "base/time.h"
#include "base/types.h"
#include "framework/cstring.h"

namespace contora::views {

// The size column: the whole 64-bit size in units of 1028 bytes (not 1024), rounded up, and
// the unit text ("%d%s"): 0 bytes "0", 1028 "1", 1029 "2".
CString FormatFileSize(ULONGLONG size, const CString& unit);

// The record's time: the last-write time as seconds since 1970, as the C run-time's
// conversion of its local calendar time gives it; 0 where the run-time's calendar does not
// reach (before 1970, so also before 1900, and after the year 3000).
ULONGLONG RecordTimeOf(const FILETIME& write_time);

// The date column: the short date, a blank and the time, in the user's locale; empty when
// the time cannot be converted.
CString FormatFileTime(const FILETIME& write_time);

// FormatFileTime for many files at once: the date text is made once per local day and the
// time text once per local second of the day, for as long as the object lives (make one per
// listing, so that a change of the user's locale shows at the next one).
class FileTimeFormatter {
public:
    CString Format(const FILETIME& write_time);

private:
    // The local time of a file time. The zone's offset is worked out once per hour of
    // universal time and used for the whole hour when it is the same at both its ends (the
    // time zone is read again on every conversion, which costs more than the rest of a row).
    bool LocalTime(const FILETIME& write_time, SYSTEMTIME* local);

    std::map<DWORD, CString> m_dates;         // by year, month and day
    std::map<DWORD, CString> m_times;         // by the second of the day
    std::map<ULONGLONG, LONGLONG> m_offsets;  // seconds, by hour since 1601; kMixed: changes
};

}  // namespace contora::views
