// Resolution of Windows paths to host paths. Internal to platform/fs.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "base/types.h"
#include "fs/paths.h"
#include "windows_path.h"

struct stat;

namespace fs::detail {

struct ResolvedPath {
    WindowsPath windows;    // the full Windows path, as typed
    std::string host;       // the host path; its last name as typed when it does not exist
    std::string host_root;  // the drive's host folder
    bool exists = false;    // the last component exists (always true for kExisting)
    bool IsRoot() const { return windows.components.empty(); }
};

// NO_ERROR, or the Win32 error (not set through SetLastError).
DWORD ResolvePath(std::u16string_view path, PathLookup lookup, ResolvedPath& out);
DWORD ResolveFullPath(const WindowsPath& path, PathLookup lookup, ResolvedPath& out);

// The host name in folder that a Windows name stands for: the exact name when it exists,
// otherwise the entry equal to it ignoring case. False when there is none (or the folder
// cannot be read); *st receives the entry's stat when found.
bool FindNameInFolder(const std::string& folder, std::u16string_view windows_name,
                      std::string& host_name, struct stat* st);

// Sets the last error for a failed call and returns the value given (for "return Fail(...)").
template <typename T>
T Fail(DWORD error, T result) {
    ::SetLastError(error);
    return result;
}

}  // namespace fs::detail
