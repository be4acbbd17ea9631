// Locale identifiers, the user's locale and the locale information calls.
//
// The user's locale comes from the POSIX environment, read on every call: LC_ALL, then the
// category's own variable (LC_TIME for dates, times and locale information, LC_COLLATE for
// collation), then LANG. "de_DE.UTF-8" and "de_DE@euro" name de_DE; "C", "POSIX", an empty
// value, no variable at all, or a locale that ICU has no data for mean en_US. The system
// locale (LOCALE_SYSTEM_DEFAULT) is resolved the same way: a single-user desktop has no
// separate one. There are no user overrides of locale data, so LOCALE_NOUSEROVERRIDE
// changes nothing.
#pragma once

#include <string>

#include "base/types.h"

using LCID = DWORD;
using LCTYPE = DWORD;
using LANGID = WORD;

inline constexpr LCID LOCALE_NEUTRAL = 0x0000;  // stands for the user's locale
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_CUSTOM_DEFAULT = 0x0C00;
inline constexpr LCID LOCALE_CUSTOM_UNSPECIFIED = 0x1000;  // a locale without a numeric id

// Flags that may be combined with an LCTYPE or with the date and time flags.
inline constexpr DWORD LOCALE_NOUSEROVERRIDE = 0x80000000;
inline constexpr DWORD LOCALE_RETURN_NUMBER = 0x20000000;

// The locale information GetLocaleInfoW answers.
inline constexpr LCTYPE LOCALE_ILANGUAGE = 0x0001;    // the LCID in 4 hex digits
inline constexpr LCTYPE LOCALE_SDATE = 0x001D;        // date separator, e.g. "/"
inline constexpr LCTYPE LOCALE_STIME = 0x001E;        // time separator, e.g. ":"
inline constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;   // short date picture, e.g. "M/d/yyyy"
inline constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;    // long date picture
inline constexpr LCTYPE LOCALE_IDATE = 0x0021;        // short date order: 0 MDY, 1 DMY, 2 YMD
inline constexpr LCTYPE LOCALE_S1159 = 0x0028;        // AM designator
inline constexpr LCTYPE LOCALE_S2359 = 0x0029;        // PM designator
inline constexpr LCTYPE LOCALE_SNAME = 0x005C;        // "en-US"
inline constexpr LCTYPE LOCALE_SSHORTTIME = 0x0079;   // time picture without seconds
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;  // time picture, e.g. "h:mm:ss tt"

inline constexpr int LOCALE_NAME_MAX_LENGTH = 85;

// The size contract of every call here: size 0 returns the length the answer needs,
// including the null; a buffer too small fails with ERROR_INSUFFICIENT_BUFFER; on success
// the return is the number of characters written including the null. 0 means failure.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
int GetUserDefaultLocaleName(LPWSTR name, int size);
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();

namespace locale {

enum class Category { kFormats, kCollation };

// The ICU locale id ("de_DE") of the user's locale for a category.
std::string UserLocaleId(Category category);

// The ICU locale id for an LCID argument of the Win32 calls; empty when unknown.
std::string LocaleIdFromLcid(LCID locale, Category category);

}  // namespace locale
