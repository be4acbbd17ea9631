// The table of registered drop targets, shared by RegisterDragDrop and the drag loop.
#pragma once

#include "ole/drag_drop.h"

namespace ole::internal {

// The target registered on exactly this window, or null (not AddRef'd).
IDropTarget* RegisteredTarget(HWND hwnd);

}  // namespace ole::internal
