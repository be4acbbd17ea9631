// Registered clipboard formats: the numbers programs agree on for data they exchange (the
// formats of drag-and-drop data objects). As on Windows they come from the atom table that
// registered window messages use, so a name gives the same number in 0xC000-0xFFFF to both
// calls, ignoring letter case.
//
// Left out: the clipboard itself (OpenClipboard, SetClipboardData...): nothing here uses it.
#pragma once

#include "win/types.h"

// The format of the name; 0 with ERROR_INVALID_PARAMETER for a null or empty name.
UINT RegisterClipboardFormatW(LPCWSTR name);
// Copies the registered format's name into name (at most max_count - 1 characters and a
// null) and answers how many characters were copied. 0 for a standard format or a number
// nobody registered (ERROR_INVALID_HANDLE) and for a null buffer or a max_count below 1
// (ERROR_INVALID_PARAMETER).
int GetClipboardFormatNameW(UINT format, LPWSTR name, int max_count);
