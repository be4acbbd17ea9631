// How the shell link object records a target path in a LinkFile, and where it looks for a
// target that has moved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link_file.h"

namespace shell {

// The path made full (GetFullPathNameW) with a trailing backslash removed, except from a
// drive root ("C:\") or a share root; UNC paths keep their form.
std::u16string NormaliseTargetPath(std::u16string_view path);

// Records path as the target: the find data of the file when it exists (attributes, times,
// size), the item identifier list (drive paths), the link information (volume with drive
// type, serial and label, or the share of a UNC path), and drops the extra data blocks that
// describe the old target. An empty path clears the target.
void DescribeTarget(const std::u16string& path, LinkFile& link);

// The relative path from the folder of from_file to target as Windows writes it
// (".\name", "..\dir\name"), or empty when they are not on the same drive letter.
std::u16string RelativeTargetPath(std::u16string_view from_file, std::u16string_view target);

// Where a missing target may be now, in the order Resolve tries them: the other paths the
// link information gives (the share and the mapped drive), the relative path taken from the
// shortcut's folder, and a file of the target's name beside the shortcut. Without a
// shortcut file only the first kind.
std::vector<std::u16string> ResolveCandidates(const LinkFile& link, const std::u16string& target,
                                              const std::u16string& link_file, bool use_link_info);

}  // namespace shell
