// GetDateFormatW and GetTimeFormatW over ICU's locale data.
//
// Pictures use the Windows syntax. Dates: d dd (day), ddd dddd (weekday names), M MM
// (month), MMM MMMM (month names; a picture with a day number gets the names in their
// "with a day" grammatical form), y (last digit), yy (last two digits), yyyy (the year),
// g gg (era). Times: h hh (1-12), H HH (0-23), m mm, s ss, t (first letter of AM/PM),
// tt (AM/PM). Text in single quotes is copied ('' is a quote); other characters are
// copied too. Numbers always use ASCII digits and dates the Gregorian calendar.
//
// A locale's own pictures are ICU's, converted: years always have four digits (many of
// ICU's short dates have two, Windows' defaults do not), and U+202F before AM/PM becomes
// a plain space.
//
// Not provided: DATE_YEARMONTH, DATE_MONTHDAY, DATE_USE_ALT_CALENDAR and the reading-order
// flags, which fail with ERROR_INVALID_FLAGS.
#pragma once

#include "base/time.h"
#include "locale/locale.h"

inline constexpr DWORD DATE_SHORTDATE = 0x0001;
inline constexpr DWORD DATE_LONGDATE = 0x0002;

inline constexpr DWORD TIME_NOMINUTESORSECONDS = 0x0001;
inline constexpr DWORD TIME_NOSECONDS = 0x0002;
inline constexpr DWORD TIME_NOTIMEMARKER = 0x0004;
inline constexpr DWORD TIME_FORCE24HOURFORMAT = 0x0008;  // also leaves the AM/PM marker out

// A null date or time is the current local time. A null picture is the locale's: the
// short date (flags 0 or DATE_SHORTDATE) or the long date, and the locale's time picture
// (LOCALE_STIMEFORMAT) with what the TIME_* flags remove. With a picture, the date flags
// must be 0 (LOCALE_NOUSEROVERRIDE aside). An invalid date or time fails with
// ERROR_INVALID_PARAMETER. The size contract is GetLocaleInfoW's.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR buffer,
                   int size);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR buffer,
                   int size);
