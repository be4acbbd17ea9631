// The window manager's cursor shapes as the display's cursors.
#pragma once

#include <gdk/gdk.h>

#include "win/cursor.h"

namespace present {

struct CursorLook {
    const char* name;        // the cursor theme's name (CSS cursor names)
    GdkCursorType fallback;  // the X cursor font's shape, for displays without a theme
};

// Custom cursors (made from images) show as the arrow.
CursorLook CursorLookFor(gdi::CursorShape shape);

// The display's cursor for a shape, made once per display and shape and kept for the life of
// the process. Never null.
GdkCursor* EnsureCursor(GdkDisplay* display, gdi::CursorShape shape);

}  // namespace present
