// The non-client area of the default window procedure: hit testing and painting the frame,
// caption, edges and scroll-bar areas.
#pragma once

#include "window_store.h"

namespace win::detail {

LRESULT NonClientHitTest(Window* w, POINT screen);
LRESULT PaintNonClient(Window* w);
// The window whose close box the left button went down on.
HWND& NonClientPressed();

}  // namespace win::detail
