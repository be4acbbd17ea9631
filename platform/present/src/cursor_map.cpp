/*
 * Turns the window manager's cursor shapes into GDK cursors and caches them. EnsureCursor looks up
 * the display and shape in a process-wide map; on a miss it asks CursorLookFor for a theme name
 * and a font shape, then tries them in that order. The map has no lock, so calls must stay on one
 * thread.
 */
#include "cursor_map.h"

#include <map>
#include <utility>

namespace present {

CursorLook CursorLookFor(gdi::CursorShape shape) {
    using gdi::CursorShape;
    switch (shape) {
        case CursorShape::kArrow:
        case CursorShape::kCustom:
            return {"default", GDK_LEFT_PTR};
        case CursorShape::kIBeam:
            return {"text", GDK_XTERM};
        case CursorShape::kWait:
            return {"wait", GDK_WATCH};
        case CursorShape::kCross:
            return {"crosshair", GDK_CROSSHAIR};
        case CursorShape::kUpArrow:
            return {"up-arrow", GDK_SB_UP_ARROW};
        case CursorShape::kSizeNWSE:
            return {"nwse-resize", GDK_BOTTOM_RIGHT_CORNER};
        case CursorShape::kSizeNESW:
            return {"nesw-resize", GDK_BOTTOM_LEFT_CORNER};
        case CursorShape::kSizeWE:
            return {"ew-resize", GDK_SB_H_DOUBLE_ARROW};
        case CursorShape::kSizeNS:
            return {"ns-resize", GDK_SB_V_DOUBLE_ARROW};
        case CursorShape::kSizeAll:
            return {"move", GDK_FLEUR};
        case CursorShape::kNo:
            return {"not-allowed", GDK_X_CURSOR};
        case CursorShape::kHand:
            return {"pointer", GDK_HAND2};
        case CursorShape::kAppStarting:
            return {"progress", GDK_WATCH};
    }
    // Reached only by a value outside the cases above.
    return {"default", GDK_LEFT_PTR};
}

GdkCursor* EnsureCursor(GdkDisplay* display, gdi::CursorShape shape) {
    // Held through a pointer that is never freed: the cursors live as long as the display.
    static auto* cursors = new std::map<std::pair<GdkDisplay*, gdi::CursorShape>, GdkCursor*>;
    // The first lookup inserts a null entry; the reference lets the code below fill that slot in
    // place.
    GdkCursor*& cursor = (*cursors)[{display, shape}];
    if (!cursor) {
        CursorLook look = CursorLookFor(shape);
        cursor = gdk_cursor_new_from_name(display, look.name);
        // Null here means the theme has no cursor of that name.
        if (!cursor) {
            cursor = gdk_cursor_new_for_display(display, look.fallback);
        }
    }
    // The map keeps the reference, so a caller that unrefs the cursor would leave a dangling
    // entry.
    return cursor;
}

}  // namespace present
