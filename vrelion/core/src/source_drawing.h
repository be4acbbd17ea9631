// What the host's operations that bring content from a drawing into a document share: the
// checks of the target document, reading the source file, and printing the reason of a
// failure on the command line.
#pragma once

#include <string>
#include <string_view>

#include "drawing/model.h"
#include "vrelion/ap_document.h"
#include "vrelion/error_status.h"

namespace vrelion {

// Prints message (a line end is added) and answers status.
Vr::ErrorStatus FailWithMessage(Vr::ErrorStatus status, const std::u16string& message);

// eNotOpen when target is not an open document, eLockViolation when another execution
// context holds a lock on it; the message starts with `refusal` ("Cannot insert Door").
Vr::ErrorStatus CheckTargetDocument(VrApDocument* target, const std::u16string& refusal);

// Reads the DXF drawing source_path names (a Windows path, relative to the current folder
// when not absolute) into *drawing and its full path into *full_path. A failure prints
// "<refusal> from <path>: <reason>." and answers eInvalidInput (no path), eFileAccessErr
// (missing, a folder, unreadable) or eBadDrawing (not a DXF drawing).
Vr::ErrorStatus ReadSourceDrawing(const WCHAR* source_path, std::u16string_view refusal,
                                  drawing::Drawing* drawing, std::u16string* full_path);

}  // namespace vrelion
