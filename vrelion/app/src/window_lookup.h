// Finds the window a script names (script.h): each segment of the path is looked for
// depth-first, in z-order, among the visible windows inside the window the segment before it
// found; the first segment among the visible top-level windows (topmost first) and their
// descendants, or "main", the main frame. A text matches the window's text exactly or with
// its mnemonic ampersands left out.
#pragma once

#include <string>

#include "script.h"
#include "win/types.h"

namespace vrelion::app {

// Null, with a message naming the segment that matched nothing, when there is no such window.
HWND FindScriptWindow(const WindowSpec& spec, HWND main_frame, std::string* error);

}  // namespace vrelion::app
