// Icon and cursor groups: a group resource lists its images, each an RT_ICON or RT_CURSOR
// resource of its own, the way Win32 modules keep them. The gdi part reads icon and cursor
// files, so a group is put back together into one.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "fs/module.h"
#include "win/types.h"

namespace win {

enum class IconKind { kIcon, kCursor };

// The .ico (or .cur) file that a group resource and its images make; nothing when the group
// or an image is missing or damaged.
std::optional<std::vector<BYTE>> IconFileFromGroup(HMODULE module, std::span<const BYTE> group,
                                                   IconKind kind);

}  // namespace win
