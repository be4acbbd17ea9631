// The host's file status: whether a file or folder exists, and its times, size and
// attributes.
#pragma once

#include "base/time.h"
#include "base/types.h"

namespace VrUt {

struct FileStatus {
    FILETIME creationTime;
    FILETIME lastWriteTime;
    FILETIME lastAccessTime;
    ULONGLONG size;
    DWORD attributes;          // FILE_ATTRIBUTE_*
    WCHAR fullName[MAX_PATH];  // the full Windows path
};

// True, with *status filled in when status is not null, when path names an existing file or
// folder; false otherwise (the reason in GetLastError). Wildcards are not expanded.
bool GetFileStatus(const WCHAR* path, FileStatus* status);

}  // namespace VrUt
