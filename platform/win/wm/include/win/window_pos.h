// Position, size, z-order and show state of windows; their rectangles in screen and client
// coordinates; hit testing from a point.
#pragma once

#include "win/messages.h"
#include "win/styles.h"
#include "win/types.h"

struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;  // workspace coordinates: the work area starts at the screen's origin
};

// Sends WM_WINDOWPOSCHANGING, WM_NCCALCSIZE when the size or frame changes, and
// WM_WINDOWPOSCHANGED, whose default sends WM_MOVE and WM_SIZE. x, y are in the parent's
// client coordinates (screen for top-levels).
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Answers whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL BringWindowToTop(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

// The window rectangle in screen coordinates; the client rectangle from (0,0).
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Null stands for the screen. Answers the offset (x in the low word, y in the high word).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The window rectangle a client rectangle needs with these styles: the frame sizes are those
// of GetSystemMetrics (border, dialog frame, sizing frame, caption, small caption for tool
// windows, client and static edges).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// The deepest visible window under a screen point whose WM_NCHITTEST does not answer
// HTTRANSPARENT; a disabled child stops the search at its parent, as on Windows.
HWND WindowFromPoint(POINT point);
// Among the immediate children of parent (point in its client coordinates): the first one in
// z-order that contains the point, else parent itself when the point is in its client area,
// else null.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
// Like ChildWindowFromPoint, skipping invisible children and those that answer HTTRANSPARENT.
HWND RealChildWindowFromPoint(HWND parent, POINT point);
