// The embedded thumbnail of a DXF file read on its own. The THUMBNAILIMAGE section is the last
// one of a file, so it is looked for from the end, and nothing before it is read: a folder of
// drawings gets its thumbnails without parsing the drawings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drawing {

// The thumbnail's bitmap (as Drawing::thumbnail holds it) when the file ends with a whole
// THUMBNAILIMAGE section followed by EOF; nullopt otherwise, also for a damaged section: the
// whole-file reader then says what is wrong. The rest of the file is not checked.
std::optional<std::vector<uint8_t>> ReadDxfThumbnail(std::string_view bytes);

// The same for a file, mapped so that only the pages near its end are read; nullopt also when
// the file cannot be opened or mapped.
std::optional<std::vector<uint8_t>> ReadDxfThumbnailFile(const std::string& path);

}  // namespace drawing
