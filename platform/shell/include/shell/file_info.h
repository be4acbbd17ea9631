// SHGetFileInfoW: icons, display names, type names and attributes of a path or an item list.
//
// Icons come from the user's icon theme and type names from the shared MIME database (see
// icon_theme.h and mime.h), so items look as they do in the file manager. Every icon handed
// out is also in the system image lists, at the index answered in iIcon.
//
// Left out: SHGFI_ICONLOCATION, SHGFI_EXETYPE, SHGFI_SELECTED, SHGFI_ATTR_SPECIFIED,
// SHGFI_ADDOVERLAYS, SHGFI_OVERLAYINDEX, SHGFI_SHELLICONSIZE (ignored); shortcuts are not
// resolved here: the caller resolves a .lnk and asks for its target with SHGFI_LINKOVERLAY.
#pragma once

#include "base/types.h"
#include "win/types.h"

struct SHFILEINFOW {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};

inline constexpr UINT SHGFI_LARGEICON = 0x000000;
inline constexpr UINT SHGFI_SMALLICON = 0x000001;
inline constexpr UINT SHGFI_OPENICON = 0x000002;
inline constexpr UINT SHGFI_SHELLICONSIZE = 0x000004;
inline constexpr UINT SHGFI_PIDL = 0x000008;
inline constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x000010;
inline constexpr UINT SHGFI_ADDOVERLAYS = 0x000020;
inline constexpr UINT SHGFI_OVERLAYINDEX = 0x000040;
inline constexpr UINT SHGFI_ICON = 0x000100;
inline constexpr UINT SHGFI_DISPLAYNAME = 0x000200;
inline constexpr UINT SHGFI_TYPENAME = 0x000400;
inline constexpr UINT SHGFI_ATTRIBUTES = 0x000800;
inline constexpr UINT SHGFI_ICONLOCATION = 0x001000;
inline constexpr UINT SHGFI_EXETYPE = 0x002000;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x004000;
inline constexpr UINT SHGFI_LINKOVERLAY = 0x008000;
inline constexpr UINT SHGFI_SELECTED = 0x010000;
inline constexpr UINT SHGFI_ATTR_SPECIFIED = 0x020000;

// path is a Windows path, or with SHGFI_PIDL an item list. Without SHGFI_USEFILEATTRIBUTES
// the item must exist; with it, nothing is read and file_attributes
// (FILE_ATTRIBUTE_DIRECTORY or not) and the name decide. With SHGFI_SYSICONINDEX the answer
// is the system image list (small with SHGFI_SMALLICON) and iIcon the index; otherwise
// non-zero on success. 0 on failure. The caller destroys hIcon (SHGFI_ICON).
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD file_attributes, SHFILEINFOW* info, UINT info_size,
                         UINT flags);
