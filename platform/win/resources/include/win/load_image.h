// Bitmaps, icons, cursors and image lists loaded from a module's resources (or from files),
// created through the gdi part from the image files the resources hold.
//
// A null instance means the system's icons and cursors (IDI_*, IDC_*) as on Windows; any
// other id with a null instance, and every bitmap, comes from the executable's own resources.
// Left out: the system's OBM_* bitmaps, sharing with LR_SHARED (every load makes a new object,
// which the caller frees), scaling bitmaps to a requested size, LR_MONOCHROME,
// LR_LOADMAP3DCOLORS and LR_LOADTRANSPARENT, animated cursors.
#pragma once

#include "fs/module.h"
#include "win/icon.h"
#include "win/image_list.h"
#include "win/types.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x00000000;
inline constexpr UINT LR_MONOCHROME = 0x00000001;
inline constexpr UINT LR_COLOR = 0x00000002;
inline constexpr UINT LR_COPYRETURNORG = 0x00000004;
inline constexpr UINT LR_COPYDELETEORG = 0x00000008;
inline constexpr UINT LR_LOADFROMFILE = 0x00000010;
inline constexpr UINT LR_LOADTRANSPARENT = 0x00000020;
inline constexpr UINT LR_DEFAULTSIZE = 0x00000040;
inline constexpr UINT LR_VGACOLOR = 0x00000080;
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x00001000;
inline constexpr UINT LR_CREATEDIBSECTION = 0x00002000;
inline constexpr UINT LR_COPYFROMRESOURCE = 0x00004000;
inline constexpr UINT LR_SHARED = 0x00008000;

// type IMAGE_BITMAP: the bitmap resource (BMP or PNG) at its own size. IMAGE_ICON and
// IMAGE_CURSOR: the image of the icon (cursor) group closest to cx by cy; 0 means the
// resource's own size, or with LR_DEFAULTSIZE the system's icon or cursor size. With
// LR_LOADFROMFILE, name is the Windows path of a .bmp, .png, .ico or .cur file. Null on
// failure: the resource error, ERROR_FILE_NOT_FOUND and the like for a file, or
// ERROR_INVALID_DATA for an image that cannot be read.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
// The icon at the system icon size (SM_CXICON).
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

// An image list cut from a bitmap strip: images cx wide (0: as wide as the strip is high) and
// as high as the strip, 32-bit colour; with a mask when mask is not CLR_NONE, whose colour
// becomes transparent (CLR_DEFAULT: the colour of the top-left pixel). type IMAGE_BITMAP, or
// IMAGE_ICON for a list of one icon. The caller destroys the list.
HIMAGELIST ImageList_LoadImageW(HINSTANCE instance, LPCWSTR name, int cx, int grow, COLORREF mask,
                                UINT type, UINT flags);
