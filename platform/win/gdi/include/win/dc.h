// Device contexts: memory DCs, their state (colours, modes, viewport origin), the clip, and
// SaveDC/RestoreDC. Surface DCs for windows come from win/surface_dc.h.
#pragma once

#include "win/gdi_objects.h"
#include "win/types.h"

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// GetDeviceCaps.
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int DESKTOPHORZRES = 118;
inline constexpr int DESKTOPVERTRES = 117;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_DI_BITMAP = 0x0080;

// A memory DC with a 1×1 monochrome bitmap selected, compatible with the screen (hdc may be
// null or any DC).
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF GetDCBrushColor(HDC hdc);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
COLORREF GetDCPenColor(HDC hdc);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Saves everything a DC holds (objects, colours, modes, clip, origin, pen position); answers
// the new level. RestoreDC(hdc, -1) returns to the last level, a positive level to that one.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int level);

// Logical coordinates are device coordinates less the viewport origin.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
// The DC's device origin on its surface (a surface DC's origin; 0,0 for memory DCs).
BOOL GetDCOrgEx(HDC hdc, POINT* origin);

// The clip: rectangles in logical coordinates, regions in device coordinates. A surface DC's
// own clip always applies besides. Each answers the kind of the new clip region.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// A null region removes the clip. The region is copied.
int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int OffsetClipRgn(HDC hdc, int dx, int dy);
// The bounds of what can be painted, in logical coordinates.
int GetClipBox(HDC hdc, RECT* rect);
// 1 with a copy of the clip (device coordinates) in `region`, 0 when there is none.
int GetClipRgn(HDC hdc, HRGN region);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// Drawing is immediate here; kept for code that calls it before touching DIB bits.
BOOL GdiFlush();
