// Small helpers on host paths (UTF-8 bytes, '/' separated). Internal to platform/fs.
#pragma once

#include <string>
#include <string_view>

namespace fs::detail {

// True when path is folder or lies below it, comparing whole components ("/media/usb" is
// not below "/media/us").
bool IsAtOrUnder(std::string_view path, std::string_view folder);

// Joins a folder and a name with one '/'.
std::string JoinHostPath(std::string_view folder, std::string_view name);

// Removes "." components, empty components and ".." (with the component before it), without
// asking the file system. The result is absolute when path is.
std::string LexicallyNormalHostPath(std::string_view path);

// The folder part of an absolute path ("/a/b" -> "/a", "/a" -> "/", "/" -> "/").
std::string HostParent(std::string_view path);

}  // namespace fs::detail
