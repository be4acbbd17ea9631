// The THUMBNAILIMAGE section's groups, shared by the whole-file reader and the reader that
// looks only at the thumbnail.
#pragma once

#include <cstdint>
#include <vector>

#include "group_reader.h"

namespace drawing::detail {

// Reads the section's groups after its name up to its ENDSEC, which is consumed: the bitmap of
// the 310 groups (hexadecimal in ASCII files, raw chunks in binary ones). False on damage,
// recorded in `in`.
bool ReadThumbnailSection(GroupReader& in, std::vector<uint8_t>& bitmap);

}  // namespace drawing::detail
