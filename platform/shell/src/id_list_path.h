// The item identifier list of a file-system path, in the form Windows writes into shortcuts:
// the "my computer" item, a drive item ("C:\") and one file entry item per folder or file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The list (items and the terminating 0) of a drive path "X:\...". Components that exist
// carry their attributes, size and times; missing ones are written as folders, except the
// last, which is written as a file. Empty for a path that is not on a drive letter (UNC
// paths are described by the link information instead).
std::vector<std::uint8_t> IdListForPath(std::u16string_view path);

// The drive path a list describes, or nullopt when the list is not a "my computer" drive
// path or is damaged. Never reads outside `list`; the terminator may be missing at the very
// end of the span.
std::optional<std::u16string> PathFromIdList(std::span<const std::uint8_t> list);

}  // namespace shell
