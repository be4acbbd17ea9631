// File attributes over POSIX metadata.
//
// DIRECTORY for folders. HIDDEN for names beginning with "." and for files marked hidden
// (SetFileAttributesW keeps HIDDEN and SYSTEM in the extended attribute
// "user.vrelion.attributes"; see docs/fs.md for how listings find the marks cheaply).
// READONLY for files and folders the calling user cannot write by their permission bits
// and ownership (root: when no write bit is set at all), and for everything on a volume
// mounted read-only. NORMAL when nothing else applies.
#pragma once

#include "base/types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD FILE_ATTRIBUTE_NOT_CONTENT_INDEXED = 0x00002000;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

DWORD GetFileAttributesW(LPCWSTR file_name);
// READONLY clears every write bit, or gives the owner write permission back. HIDDEN and
// SYSTEM are stored in the extended attribute; where the file system cannot hold one,
// setting them fails with ERROR_NOT_SUPPORTED. ARCHIVE, NORMAL, TEMPORARY and the like are
// accepted and not kept. A name beginning with "." stays hidden whatever is set.
BOOL SetFileAttributesW(LPCWSTR file_name, DWORD attributes);

// The run-time's access check: mode 0 existence, 2 write, 4 read, 6 both. 0 when allowed,
// else -1 with errno ENOENT, EACCES or EINVAL (not the last error). Write access follows
// the READONLY attribute above, so it agrees with GetFileAttributesW also for root.
int _waccess(const WCHAR* path, int mode);
