// Icons: a colour image and a mask, drawn the way Windows draws them: where the colour bitmap
// carries alpha (32 bits, alpha neither all 0 nor all 255) it is blended with it, otherwise the
// destination is ANDed with the mask and XORed with the colour image.
#pragma once

#include "win/types.h"

struct ICONINFO {
    BOOL fIcon = TRUE;  // FALSE: a cursor with the hot spot below
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;   // monochrome; twice the height (AND over XOR) when no colour
    HBITMAP hbmColor = nullptr;  // may be null for a monochrome icon
};
using PICONINFO = ICONINFO*;

// Standard icon ids, for LoadIconW(nullptr, id).
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_ERROR MAKEINTRESOURCEW(32513)
#define IDI_HAND IDI_ERROR
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_WARNING MAKEINTRESOURCEW(32515)
#define IDI_EXCLAMATION IDI_WARNING
#define IDI_INFORMATION MAKEINTRESOURCEW(32516)
#define IDI_ASTERISK IDI_INFORMATION
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)

inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// The bitmaps are copied: the caller keeps and deletes its own.
HICON CreateIconIndirect(const ICONINFO* info);
// Fresh copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// cx or cy 0 draws at the icon's own size (or the system icon size with DI_DEFAULTSIZE).
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step,
                HBRUSH flicker_free_brush, UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

namespace gdi {

// The shared system icon of a standard id (IDI_*), drawn by us at the given size (0: the
// system icon size, 32; 16 and 32 are drawn natively, other sizes scaled). LoadIconW passes a
// null instance's ids here. Null with ERROR_RESOURCE_NAME_NOT_FOUND for another id.
HICON LoadSystemIcon(LPCWSTR id, int size = 0);

// The icon's size in pixels; {0, 0} for a bad handle.
SIZE GetIconSize(HICON icon);

}  // namespace gdi
