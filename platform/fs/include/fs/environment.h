// The environment, seen as Windows sees it.
//
// It is the host process's environment: values cross as UTF-8 and are not translated, and
// names match ignoring case (the exact name first). Four variables that Windows programs
// expect are worked out when the host environment does not define them: "SystemDrive"
// ("C:"), "TEMP" and "TMP" (GetTempPathW without its trailing backslash) and "USERPROFILE"
// (the home folder as a Windows path).
#pragma once

#include "base/types.h"

// The length without the null; the size needed (with it) when the buffer is too small;
// 0 with ERROR_ENVVAR_NOT_FOUND for an unknown name.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
// Replaces each "%NAME%" by the variable's value; unknown names and a lone "%" stay as
// written. Returns the size of the result including its null, also when it did not fit
// into size characters (nothing is written then).
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size);
