// Writes a drawing as ASCII DXF of release R2000 or R2018. Handles are made anew; names,
// not handles, tie the model together. Text is written in UTF-8 for R2018 and in the
// drawing's code page for R2000, with \U+XXXX for what the code page cannot hold.
#pragma once

#include <optional>
#include <string>

#include "drawing/model.h"

namespace drawing {

// R2000 and R2018 are written; other versions answer nullopt.
std::optional<std::string> WriteDxf(const Drawing& drawing, DxfVersion version);

// Writes to a temporary file beside path and renames it over path. Errors are texts.
bool WriteDxfFile(const Drawing& drawing, DxfVersion version, const std::string& path,
                  std::u16string* error = nullptr);

}  // namespace drawing
