// The cursor: its position as input left it, and the current cursor shape.
#pragma once

#include "win/types.h"

BOOL GetCursorPos(POINT* point);
// Moves the cursor as a mouse move would: the windows under it hear WM_MOUSEMOVE.
BOOL SetCursorPos(int x, int y);
// Answers the previous cursor; the display host hears of the change.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
