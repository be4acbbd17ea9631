// Listing folders: FindFirstFileW, FindNextFileW and FindClose.
//
// A pattern whose last component holds "*" or "?" lists the matching entries of its folder
// (wildcard rules in docs/fs.md); any other last component finds that one entry, looked up
// as paths are (exact case first, then ignoring case). A folder listing starts with "."
// and "..", except at a drive's root. Entries that vanish between reading the folder and
// reading their metadata are left out. The short name is always empty: short names are the
// long ones here.
//
// Errors: ERROR_FILE_NOT_FOUND when nothing matches in an existing folder,
// ERROR_PATH_NOT_FOUND for a missing folder, ERROR_ACCESS_DENIED for one that cannot be
// read, ERROR_NOT_READY for a drive without a mapping or whose folder is gone,
// ERROR_NO_MORE_FILES at the end.
#pragma once

#include "base/time.h"
#include "base/types.h"

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;  // birth time where the file system keeps one
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

HANDLE FindFirstFileW(LPCWSTR file_name, LPWIN32_FIND_DATAW find_data);
BOOL FindNextFileW(HANDLE find_file, LPWIN32_FIND_DATAW find_data);
BOOL FindClose(HANDLE find_file);
