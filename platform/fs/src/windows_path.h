// Windows paths taken apart: drive or UNC root, then components. Internal to platform/fs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace fs::detail {

struct WindowsPath {
    WCHAR drive = 0;        // 'A'..'Z'; 0 for a UNC path
    std::u16string server;  // UNC only
    std::u16string share;   // UNC only
    std::vector<std::u16string> components;
    bool trailing_separator = false;

    // "C:\", "\\server\share\"
    std::u16string Root() const;
    // "C:\a\b", with a trailing backslash when the input had one.
    std::u16string Format() const;
};

inline bool IsSeparator(WCHAR c) {
    return c == u'\\' || c == u'/';
}

// GetFullPathNameW's rules: both separators accepted, a relative path ("a\b"), a rooted
// one ("\a") or a drive-relative one ("D:a") is completed from the current directory, and
// "." and ".." are removed (".." never climbs above the root). Returns NO_ERROR or a Win32
// error for an empty or malformed path.
DWORD MakeFullPath(std::u16string_view path, WindowsPath& out);

// The current directory as a Windows path, without a trailing backslash except at a root.
std::u16string CurrentDirectory();
void SetCurrentDirectoryPath(std::u16string path);

}  // namespace fs::detail
