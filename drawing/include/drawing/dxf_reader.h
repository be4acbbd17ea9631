// Reads ASCII and binary DXF of every release from R12 to R2018 into the drawing model.
//
// Text before R2007 is in the drawing's code page ($DWGCODEPAGE), from R2007 in UTF-8;
// \U+XXXX and \M+nXXXX escapes are decoded. A damaged file gives an error with the line (the
// byte offset in binary files) where reading stopped, and the drawing keeps what was read
// completely before it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drawing/model.h"

namespace drawing {

struct DxfError {
    // The line (1-based) of the group code where reading stopped, in a binary file the byte
    // offset; 0 when the file could not be opened.
    long long line = 0;
    std::u16string message;  // "line 12: …"
};

struct ReadOptions {
    // False reads names and definitions only: the header, tables, block definitions and
    // objects, skipping every entity. This is how the palette lists named content.
    bool entities = true;
};

struct ReadResult {
    Drawing drawing;
    std::optional<DxfError> error;
    bool Ok() const { return !error; }
};

ReadResult ReadDxf(std::string_view bytes, const ReadOptions& options = {});
ReadResult ReadDxfFile(const std::string& path, const ReadOptions& options = {});

}  // namespace drawing
