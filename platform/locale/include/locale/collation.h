// Locale-aware comparison (ICU collation) and case mapping.
//
// Collation follows the user's collation locale (LC_COLLATE): "Äpfel" sorts before
// "Birne" in German and after "Zebra" in Swedish. This is not base::CompareNoCase, which
// is ordinal after case folding and meant for names that the system matches exactly.
#pragma once

#include "locale/locale.h"

inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

inline constexpr DWORD NORM_IGNORECASE = 0x00000001;
inline constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;  // accents
inline constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;   // spaces and punctuation
inline constexpr DWORD SORT_STRINGSORT = 0x00001000;      // accepted; ICU always sorts so

// A length of -1 means null-terminated. Returns CSTR_*, or 0 with ERROR_INVALID_FLAGS or
// ERROR_INVALID_PARAMETER.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR first, int first_length, LPCWSTR second,
                   int second_length);

// Negative, zero or positive as the user's locale orders the strings; lstrcmpiW ignores
// case. A null string sorts before any other.
int lstrcmpW(LPCWSTR first, LPCWSTR second);
int lstrcmpiW(LPCWSTR first, LPCWSTR second);

inline constexpr DWORD LCMAP_LOWERCASE = 0x00000100;
inline constexpr DWORD LCMAP_UPPERCASE = 0x00000200;

// Simple (length-keeping) case mapping of each character. A source length of -1 means
// null-terminated, and the null is then mapped and counted too. Size 0 returns the length
// needed. Other mappings fail with ERROR_INVALID_FLAGS.
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR source, int source_length, LPWSTR destination,
                 int destination_length);
