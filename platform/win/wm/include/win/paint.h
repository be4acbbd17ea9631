// The painting machinery: update regions, WM_ERASEBKGND and WM_PAINT, window DCs and redraws.
// Every top-level window paints into its own cairo surface; a child paints into its
// top-level's surface through a DC clipped to its visible area.
#pragma once

#include "win/styles.h"
#include "win/types.h"

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;         // the bounds of the update region, client coordinates
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Sends WM_NCPAINT when the frame is invalid and WM_ERASEBKGND when erasing was asked for,
// validates the window and answers a DC clipped to the update region within the client area
// (less the children with WS_CLIPCHILDREN, less the siblings above with WS_CLIPSIBLINGS).
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// A null rectangle stands for the whole client area. Children are invalidated with the
// parent where they overlap the area unless the parent has WS_CLIPCHILDREN.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// The bounds of the update region (client coordinates); FALSE when it is empty. With erase,
// a pending WM_ERASEBKGND is sent now.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Sends WM_PAINT now to the window and its children that have an update region.
BOOL UpdateWindow(HWND hwnd);

// A DC on the client area (null: the screen) or on the whole window, clipped to what is
// visible of it and, for WS_CLIPCHILDREN windows, less the children.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_PARENTCLIP = 0x00000020;
inline constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
inline constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
// The window's own styles decide the clipping (WS_CLIPCHILDREN): what GetDC and BeginPaint do.
// Without it GetDCEx clips children only when DCX_CLIPCHILDREN asks.
inline constexpr DWORD DCX_USESTYLE = 0x00010000;
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND hwnd, HDC hdc);
