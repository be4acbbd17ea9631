// Menus as data: HMENU objects with their items, built in code or loaded from a module, and
// every call that reads or changes them. Items are addressed by command (MF_BYCOMMAND, which
// also searches submenus) or by position (MF_BYPOSITION).
//
// Left out: showing and tracking a menu (TrackPopupMenu and the menu bar belong to the window
// system above), the window menu, owner-drawn measuring, MENUINFO (Get/SetMenuInfo), menu
// item bitmaps' drawing (their handles are kept and handed back).
#pragma once

#include "fs/module.h"
#include "win/types.h"

// MF_* flags of AppendMenuW, InsertMenuW, ModifyMenuW, the state calls and GetMenuState.
inline constexpr UINT MF_INSERT = 0x00000000;
inline constexpr UINT MF_CHANGE = 0x00000080;
inline constexpr UINT MF_APPEND = 0x00000100;
inline constexpr UINT MF_DELETE = 0x00000200;
inline constexpr UINT MF_REMOVE = 0x00001000;
inline constexpr UINT MF_BYCOMMAND = 0x00000000;
inline constexpr UINT MF_BYPOSITION = 0x00000400;
inline constexpr UINT MF_SEPARATOR = 0x00000800;
inline constexpr UINT MF_ENABLED = 0x00000000;
inline constexpr UINT MF_GRAYED = 0x00000001;
inline constexpr UINT MF_DISABLED = 0x00000002;
inline constexpr UINT MF_UNCHECKED = 0x00000000;
inline constexpr UINT MF_CHECKED = 0x00000008;
inline constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
inline constexpr UINT MF_STRING = 0x00000000;
inline constexpr UINT MF_BITMAP = 0x00000004;
inline constexpr UINT MF_OWNERDRAW = 0x00000100;
inline constexpr UINT MF_POPUP = 0x00000010;
inline constexpr UINT MF_MENUBARBREAK = 0x00000020;
inline constexpr UINT MF_MENUBREAK = 0x00000040;
inline constexpr UINT MF_UNHILITE = 0x00000000;
inline constexpr UINT MF_HILITE = 0x00000080;
inline constexpr UINT MF_DEFAULT = 0x00001000;
inline constexpr UINT MF_SYSMENU = 0x00002000;
inline constexpr UINT MF_HELP = 0x00004000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
inline constexpr UINT MF_MOUSESELECT = 0x00008000;
inline constexpr UINT MF_END = 0x00000080;

// MENUITEMINFOW types, states and masks.
inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_BITMAP = MF_BITMAP;
inline constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
inline constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
inline constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
inline constexpr UINT MFT_RADIOCHECK = 0x00000200;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
inline constexpr UINT MFT_RIGHTORDER = 0x00002000;
inline constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
inline constexpr UINT MFS_GRAYED = 0x00000003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;
inline constexpr UINT MFS_HILITE = MF_HILITE;
inline constexpr UINT MFS_ENABLED = MF_ENABLED;
inline constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
inline constexpr UINT MFS_UNHILITE = MF_UNHILITE;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;

inline constexpr UINT MIIM_STATE = 0x00000001;
inline constexpr UINT MIIM_ID = 0x00000002;
inline constexpr UINT MIIM_SUBMENU = 0x00000004;
inline constexpr UINT MIIM_CHECKMARKS = 0x00000008;
inline constexpr UINT MIIM_TYPE = 0x00000010;
inline constexpr UINT MIIM_DATA = 0x00000020;
inline constexpr UINT MIIM_STRING = 0x00000040;
inline constexpr UINT MIIM_BITMAP = 0x00000080;
inline constexpr UINT MIIM_FTYPE = 0x00000100;

// GetMenuDefaultItem flags.
inline constexpr UINT GMDI_USEDISABLED = 0x0001;
inline constexpr UINT GMDI_GOINTOPOPUPS = 0x0002;

struct MENUITEMINFOW {
    UINT cbSize = sizeof(MENUITEMINFOW);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    ULONG_PTR dwItemData = 0;
    LPWSTR dwTypeData = nullptr;
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr;
};
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every submenu it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// flags: MF_STRING (item is the text), MF_SEPARATOR, MF_POPUP (id_or_submenu is an HMENU that
// the menu then owns), MF_BITMAP (item is an HBITMAP), MF_OWNERDRAW (item is item data), with
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT, MF_MENUBREAK...
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_submenu, LPCWSTR item);
// Inserts before the item at position (MF_BYPOSITION; -1 or past the end appends) or before
// the item with that command, in whichever menu or submenu holds it.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, LPCWSTR item);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info);
// Replaces an item; a submenu it held is destroyed unless the new item keeps it.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, LPCWSTR item);
// DeleteMenu destroys the item's submenu; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// -1 for a bad handle.
int GetMenuItemCount(HMENU menu);
// The command of the item at a position; (UINT)-1 for a popup or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies at most max - 1 characters and a terminator; a null buffer answers the length.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max, UINT flags);
// The MF_* flags of an item; for a popup the high byte holds its item count. (UINT)-1 when the
// item does not exist.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info);

// Both answer the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED) or (DWORD)-1.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Checks one item of a range as a radio item and unchecks the others. By command, the range
// is the items between the two commands in the menu that holds both.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// item (UINT)-1 clears the default. Only one item of a menu is the default.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position);
// The default item's command or position, or (UINT)-1 when none (a disabled one counts only
// with GMDI_USEDISABLED; GMDI_GOINTOPOPUPS follows a default popup to its own default).
UINT GetMenuDefaultItem(HMENU menu, UINT by_position, UINT flags);

// A menu resource of a module (null: the executable); null with the resource error on a miss,
// or ERROR_INVALID_DATA when the resource is damaged.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
