// Windows paths over host folders: resolution through the drive map, the current
// directory, and the path-name calls.
//
// A path is resolved component by component from its drive's host folder: a component
// that does not exist in its exact case is found ignoring case (among several such names
// the smallest host name in byte order wins, so the choice does not depend on directory
// order); "." and ".." are applied to the text first, as GetFullPathNameW does. Both "\"
// and "/" separate components on input. UNC paths ("\\server\share\...") are not resolved
// here: they fail with ERROR_BAD_NETPATH.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"

namespace fs {

enum class PathLookup {
    kExisting,        // every component must exist
    kParentExisting,  // the last component may be missing (a file about to be created)
};

// The host path of a Windows path, or nullopt with the Win32 error set through
// SetLastError: ERROR_NOT_READY for a letter without a mapping or whose folder is gone,
// ERROR_PATH_NOT_FOUND for a missing folder on the way, ERROR_FILE_NOT_FOUND for a missing
// last component (kExisting), ERROR_BAD_NETPATH for a UNC path.
std::optional<std::string> WindowsPathToHost(std::u16string_view path,
                                             PathLookup lookup = PathLookup::kExisting);

// The Windows path of an absolute host path, through the drive whose folder is the longest
// that contains it; nullopt when no drive contains it. No file system access.
std::optional<std::u16string> HostPathToWindows(std::string_view host_path);

}  // namespace fs

// The calls return what the Win32 calls return: the length copied without the terminating
// null, or, when the buffer is too small, the size needed including it (nothing copied);
// 0 on failure with the error through SetLastError.
DWORD GetCurrentDirectoryW(DWORD buffer_length, LPWSTR buffer);
// Also changes the host process's working folder. The path is kept as typed (made full).
BOOL SetCurrentDirectoryW(LPCWSTR path);
// Purely textual: the path need not exist. *file_part (when given) points at the last
// component in buffer, or is null when the path ends with a separator.
DWORD GetFullPathNameW(LPCWSTR file_name, DWORD buffer_length, LPWSTR buffer, LPWSTR* file_part);
// Short names are the long ones here: both check that the path exists and copy it.
DWORD GetLongPathNameW(LPCWSTR short_path, LPWSTR long_path, DWORD buffer_length);
DWORD GetShortPathNameW(LPCWSTR long_path, LPWSTR short_path, DWORD buffer_length);
