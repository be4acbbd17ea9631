// The process's drive map as a shared snapshot, for lookups without copying. Internal.
#pragma once

#include <memory>
#include <vector>

#include "fs/drive_map.h"

namespace fs::detail {

// Sorted by letter; never null. Computes the default map on first use.
std::shared_ptr<const std::vector<DriveMapping>> DriveMapSnapshot();

}  // namespace fs::detail
