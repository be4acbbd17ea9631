// How a file name maps to the file type the extension registry is asked about.
#pragma once

#include <string>
#include <string_view>

namespace content {

// The text from the name's last "." to its end, dot included (empty without a dot), with
// ".dxf", ".dwt" and ".dws" (any letter case) answered as ".dwg": drawings, templates,
// standards files and DXF files share the drawing's handlers.
std::u16string FileTypeForLookup(std::u16string_view file_name);

}  // namespace content
