// The installed Windows language groups, which decide for instance whether status texts
// get a left-to-right mark.
//
// "Installed" comes from the environment variable VRELION_LANGUAGE_GROUPS when it is set:
// a comma-separated list of group numbers ("12,13"; entries that are not numbers 1-17 are
// ignored). Without it, the group of the user's locale (LC_ALL, LC_TIME, LANG) is
// installed. Western Europe (1) is always installed, as it cannot be removed on Windows.
// Every group 1-17 is supported.
#pragma once

#include "base/types.h"

using LGRPID = DWORD;

inline constexpr DWORD LGRPID_INSTALLED = 0x00000001;
inline constexpr DWORD LGRPID_SUPPORTED = 0x00000002;

inline constexpr LGRPID LGRPID_WESTERN_EUROPE = 0x0001;
inline constexpr LGRPID LGRPID_CENTRAL_EUROPE = 0x0002;
inline constexpr LGRPID LGRPID_BALTIC = 0x0003;
inline constexpr LGRPID LGRPID_GREEK = 0x0004;
inline constexpr LGRPID LGRPID_CYRILLIC = 0x0005;
inline constexpr LGRPID LGRPID_TURKIC = 0x0006;
inline constexpr LGRPID LGRPID_TURKISH = 0x0006;
inline constexpr LGRPID LGRPID_JAPANESE = 0x0007;
inline constexpr LGRPID LGRPID_KOREAN = 0x0008;
inline constexpr LGRPID LGRPID_TRADITIONAL_CHINESE = 0x0009;
inline constexpr LGRPID LGRPID_SIMPLIFIED_CHINESE = 0x000A;
inline constexpr LGRPID LGRPID_THAI = 0x000B;
inline constexpr LGRPID LGRPID_HEBREW = 0x000C;
inline constexpr LGRPID LGRPID_ARABIC = 0x000D;
inline constexpr LGRPID LGRPID_VIETNAMESE = 0x000E;
inline constexpr LGRPID LGRPID_INDIC = 0x000F;
inline constexpr LGRPID LGRPID_GEORGIAN = 0x0010;
inline constexpr LGRPID LGRPID_ARMENIAN = 0x0011;

// FALSE (with ERROR_INVALID_FLAGS) for flags other than LGRPID_INSTALLED or
// LGRPID_SUPPORTED; FALSE for a group that is not installed or not known.
BOOL IsValidLanguageGroup(LGRPID group, DWORD flags);

namespace locale {

// The language group whose script a locale ("he_IL", "sr_Latn") is written in.
LGRPID LanguageGroupOfLocale(const char* locale_id);

}  // namespace locale
