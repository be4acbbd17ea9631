// The menu objects behind HMENU handles. Every public menu call takes the store's lock once
// and works on these records; a handle is valid while the store lists it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "win/menu.h"

namespace win {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_* bits
    UINT state = 0;          // MFS_* bits
    UINT id = 0;
    HMENU submenu = nullptr;  // owned: destroyed with the menu
    bool has_text = false;
    std::u16string text;
    HBITMAP bitmap = nullptr;  // hbmpItem
    HBITMAP checked_bitmap = nullptr;
    HBITMAP unchecked_bitmap = nullptr;
    ULONG_PTR data = 0;
};

struct MenuObject {
    bool popup = false;
    std::vector<MenuItem> items;
};

// The lock every menu call holds while it runs.
std::unique_lock<std::mutex> LockMenus();

// Valid only under the lock; null (and ERROR_INVALID_MENU_HANDLE) for a handle that is not a
// live menu.
MenuObject* MenuFromHandle(HMENU menu);
HMENU NewMenu(bool popup);
// Destroys a menu and its submenus. Under the lock.
void DestroyMenuLocked(HMENU menu);

}  // namespace win
