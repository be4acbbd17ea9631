// The HMENU calls: building, changing and reading menus. Items found by command are looked
// for in submenus too, depth first, the way the system does; a popup whose own id matches is
// taken only when no plain item has the command.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "base/error.h"
#include "menu_store.h"

namespace win {
namespace {

// Type bits outside this set are dropped when an item is written and again when its type is read
// through GetMenuItemInfoW.
constexpr UINT kTypeMask = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW |
                           MFT_RADIOCHECK | MFT_RIGHTJUSTIFY | MFT_RIGHTORDER | MFT_SEPARATOR;
// MFS_GRAYED holds both the grayed and the disabled bit, so MF_DISABLED alone passes this mask as
// well.
constexpr UINT kStateMask = MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT;
constexpr int kMaxDepth = 64;  // guards the search against a menu that contains itself
// All bits set. GetMenuItemID, GetMenuState and GetMenuDefaultItem return it for failure, and
// SetMenuDefaultItem takes it to mean that no item shall be the default.
constexpr UINT kNotFound = static_cast<UINT>(-1);

// Names an item by its menu and index. It stays right only while the menu lock is held and nothing
// is inserted into or erased from that menu, since either can shift the index. Item() gives a
// reference into the vector, which the same changes make invalid.
struct ItemRef {
    MenuObject* menu = nullptr;
    std::size_t index = 0;
    MenuItem& Item() const { return menu->items[index]; }
};

// A plain item with the id ends the search at once. A popup with the id is only remembered, and
// the first one is returned after the rest of this menu has been gone through. The caller must
// hold the menu lock and pass depth 0.
std::optional<ItemRef> FindByCommand(MenuObject* menu, UINT id, int depth) {
    std::optional<ItemRef> popup_match;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.submenu) {
            // At the limit the submenu is not entered, but the popup's own id is still compared
            // below.
            if (depth < kMaxDepth) {
                // A submenu handle that no longer names a menu is skipped, so it can't end the
                // search.
                if (MenuObject* sub = MenuFromHandle(item.submenu)) {
                    if (auto found = FindByCommand(sub, id, depth + 1)) {
                        return found;
                    }
                }
            }
            if (item.id == id && !popup_match) {
                popup_match = ItemRef{menu, i};
            }
        } else if (item.id == id) {
            return ItemRef{menu, i};
        }
    }
    return popup_match;
}

// The item at a position or with a command; ERROR_MENU_ITEM_NOT_FOUND when there is none.
std::optional<ItemRef> FindItem(MenuObject* menu, UINT item, bool by_position) {
    std::optional<ItemRef> found;
    // A position counts only in the menu given, while a command may be found in a submenu. The
    // menu in the result can therefore differ from the one passed in.
    if (by_position) {
        if (item < menu->items.size()) {
            found = ItemRef{menu, item};
        }
    } else {
        found = FindByCommand(menu, item, 0);
    }
    if (!found) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    }
    return found;
}

// MF_BYCOMMAND is zero, so a call without MF_BYPOSITION searches by command.
std::optional<ItemRef> FindItem(HMENU handle, UINT item, UINT flags) {
    MenuObject* menu = MenuFromHandle(handle);
    if (!menu) {
        return std::nullopt;
    }
    return FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
}

bool ValidInfoSize(UINT size) {
    // The structure as it is, or as it was before hbmpItem was added.
    return size == sizeof(MENUITEMINFOW) || size == offsetof(MENUITEMINFOW, hbmpItem);
}

// Applies the members that info->fMask names. A submenu given must be a live menu.
bool ApplyInfo(MenuItem& item, const MENUITEMINFOW& info) {
    const UINT mask = info.fMask;
    // MIIM_TYPE is the older form that covers type, text and bitmap in one, so it can't be mixed
    // with the separate flags for them.
    if ((mask & MIIM_TYPE) && (mask & (MIIM_STRING | MIIM_FTYPE | MIIM_BITMAP))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Both refusals come before the first write, so a failed call leaves the item as it was. The
    // dereference further down, where the submenu is marked as a popup, relies on this check.
    if ((mask & MIIM_SUBMENU) && info.hSubMenu && !MenuFromHandle(info.hSubMenu)) {
        return false;
    }
    // has_text keeps a null text apart from an empty one, because both leave an empty string in
    // text.
    const auto set_text = [&](LPCWSTR text) {
        item.has_text = text != nullptr;
        item.text = text ? std::u16string(text) : std::u16string();
    };
    // Here the type decides what dwTypeData means: a bitmap handle for MFT_BITMAP, nothing for
    // owner-drawn items and separators, otherwise text. The old text is cleared first so that it
    // doesn't outlive a change of type.
    if (mask & MIIM_TYPE) {
        item.type = info.fType & kTypeMask;
        item.has_text = false;
        item.text.clear();
        if (item.type & MFT_BITMAP) {
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        } else if (!(item.type & (MFT_OWNERDRAW | MFT_SEPARATOR))) {
            set_text(info.dwTypeData);
        }
    }
    if (mask & MIIM_FTYPE) {
        item.type = info.fType & kTypeMask;
    }
    if (mask & MIIM_STRING) {
        set_text(info.dwTypeData);
    }
    if (mask & MIIM_BITMAP) {
        item.bitmap = info.hbmpItem;
    }
    // The state is replaced and not merged. An item that was checked and grayed ends up only
    // grayed when fState has just MFS_GRAYED.
    if (mask & MIIM_STATE) {
        item.state = info.fState & kStateMask;
    }
    if (mask & MIIM_ID) {
        item.id = info.wID;
    }
    // A null handle takes the submenu off the item. The previous submenu is only unlinked here;
    // destroying it is left to callers such as ModifyMenuW.
    if (mask & MIIM_SUBMENU) {
        item.submenu = info.hSubMenu;
        if (item.submenu) {
            MenuFromHandle(item.submenu)->popup = true;
        }
    }
    if (mask & MIIM_CHECKMARKS) {
        item.checked_bitmap = info.hbmpChecked;
        item.unchecked_bitmap = info.hbmpUnchecked;
    }
    if (mask & MIIM_DATA) {
        item.data = info.dwItemData;
    }
    return true;
}

// The MENUITEMINFOW that MF_* flags, an id (or submenu) and an item pointer stand for.
MENUITEMINFOW InfoFromFlags(UINT flags, UINT_PTR id_or_submenu, LPCWSTR item) {
    MENUITEMINFOW info;
    // MIIM_FTYPE is used and not MIIM_TYPE, because ApplyInfo refuses MIIM_TYPE together with the
    // MIIM_STRING or MIIM_BITMAP added below.
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    info.fType = flags & kTypeMask;
    info.fState = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    info.wID = static_cast<UINT>(id_or_submenu);
    // For a popup the same value serves as submenu handle and as id, the id keeping only its low
    // 32 bits.
    if (flags & MF_POPUP) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = reinterpret_cast<HMENU>(id_or_submenu);
    }
    // The item pointer has a different meaning in each branch, and the order settles combinations:
    // with MF_OWNERDRAW and MF_BITMAP both set it is the owner's data. MF_STRING is zero, so text
    // is what remains when no other flag is set.
    if (flags & MF_OWNERDRAW) {
        info.fMask |= MIIM_DATA;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
    } else if (flags & MF_SEPARATOR) {
        // nothing more: a separator has no text
    } else if (flags & MF_BITMAP) {
        info.fMask |= MIIM_BITMAP;
        info.hbmpItem = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(item));
    } else {
        info.fMask |= MIIM_STRING;
        info.dwTypeData = const_cast<LPWSTR>(item);
    }
    return info;
}

// Inserts a new item before position `before` (clamped to the end) of menu.
bool InsertItem(MenuObject* menu, std::size_t before, const MENUITEMINFOW& info) {
    // A menu can't be put directly into itself. Only this one menu is compared; the searches limit
    // longer loops by their depth.
    if (info.hSubMenu && (info.fMask & MIIM_SUBMENU) &&
        reinterpret_cast<MenuObject*>(info.hSubMenu) == menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The item is completed before it enters the menu, so a refused info leaves the menu
    // unchanged.
    MenuItem item;
    if (!ApplyInfo(item, info)) {
        return false;
    }
    before = std::min(before, menu->items.size());
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(before), std::move(item));
    return true;
}

// Where InsertMenuW and InsertMenuItemW insert: before the item named, in the menu that holds
// it; by position, past the end means at the end.
std::optional<ItemRef> InsertionPoint(HMENU handle, UINT position, bool by_position) {
    MenuObject* menu = MenuFromHandle(handle);
    if (!menu) {
        return std::nullopt;
    }
    // With 3 items, position 0xFFFFFFFF gives index 3, which is the end, so a position never
    // fails.
    if (by_position) {
        return ItemRef{menu, std::min<std::size_t>(position, menu->items.size())};
    }
    // An unknown command, unlike a position past the end, is an error and nothing is inserted.
    return FindItem(menu, position, false);
}

}  // namespace
}  // namespace win

using win::FindItem;
using win::ItemRef;
using win::kNotFound;
using win::LockMenus;
using win::MenuFromHandle;
using win::MenuItem;
using win::MenuObject;

// The lock object lives until the function returns. The public calls take it first, and the
// helpers in the win namespace that they use expect it to be held.
HMENU CreateMenu() {
    auto lock = LockMenus();
    return win::NewMenu(false);
}

HMENU CreatePopupMenu() {
    auto lock = LockMenus();
    return win::NewMenu(true);
}

// The handle is checked first, so one that names no menu gives FALSE and destroys nothing.
BOOL DestroyMenu(HMENU menu) {
    auto lock = LockMenus();
    if (!MenuFromHandle(menu)) {
        return FALSE;
    }
    win::DestroyMenuLocked(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    auto lock = LockMenus();
    return MenuFromHandle(menu) != nullptr;
}

// A bad handle stops at the first operand, so the item count is never read from a null menu.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_submenu, LPCWSTR item) {
    auto lock = LockMenus();
    MenuObject* object = MenuFromHandle(menu);
    return object && win::InsertItem(object, object->items.size(),
                                     win::InfoFromFlags(flags, id_or_submenu, item));
}

// The item goes into where->menu, which is a submenu of the one given when the command was found
// there.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, LPCWSTR item) {
    auto lock = LockMenus();
    const auto where = win::InsertionPoint(menu, position, (flags & MF_BYPOSITION) != 0);
    return where && win::InsertItem(where->menu, where->index,
                                    win::InfoFromFlags(flags, id_or_submenu, item));
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info) {
    auto lock = LockMenus();
    // The size is checked before other members are read, because it tells which form of the
    // structure the caller has.
    if (!info || !win::ValidInfoSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto where = win::InsertionPoint(menu, item, by_position != FALSE);
    return where && win::InsertItem(where->menu, where->index, *info);
}

// The item is replaced as a whole. What the flags don't supply, such as check mark bitmaps, goes
// back to its default and isn't carried over.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, LPCWSTR item) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, position, flags);
    if (!found) {
        return FALSE;
    }
    const MENUITEMINFOW info = win::InfoFromFlags(flags, id_or_submenu, item);
    // Building the replacement aside means that a refused submenu leaves the old item and its
    // submenu in place.
    MenuItem replacement;
    if (!win::ApplyInfo(replacement, info)) {
        return FALSE;
    }
    MenuItem& old = found->Item();
    // The old submenu goes with its item, unless the new item carries the same handle. Without
    // that comparison, changing only the text of a popup would destroy the menu it still shows.
    if (old.submenu && old.submenu != replacement.submenu) {
        win::DestroyMenuLocked(old.submenu);
    }
    old = std::move(replacement);
    return TRUE;
}

namespace {

// Shared by DeleteMenu and RemoveMenu, which differ only in what becomes of the submenu.
BOOL TakeOutItem(HMENU menu, UINT position, UINT flags, bool destroy_submenu) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, position, flags);
    if (!found) {
        return FALSE;
    }
    // The handle is read before the erase, after which the index names the next item or the end.
    // The submenu is destroyed last, when this item no longer refers to it.
    const HMENU submenu = found->Item().submenu;
    found->menu->items.erase(found->menu->items.begin() +
                             static_cast<std::ptrdiff_t>(found->index));
    if (destroy_submenu && submenu) {
        win::DestroyMenuLocked(submenu);
    }
    return TRUE;
}

}  // namespace

// A submenu of the deleted item is destroyed too, so its handle must not be used afterwards.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return TakeOutItem(menu, position, flags, true);
}

// The submenu stays alive, and the caller can attach it elsewhere or has to destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return TakeOutItem(menu, position, flags, false);
}

// An empty menu gives 0, so -1 is free to mean a bad handle.
int GetMenuItemCount(HMENU menu) {
    auto lock = LockMenus();
    const MenuObject* object = MenuFromHandle(menu);
    return object ? static_cast<int>(object->items.size()) : -1;
}

// A negative position turns into a very large unsigned one and is thus not found. A popup gives
// kNotFound even though it has an id stored.
UINT GetMenuItemID(HMENU menu, int position) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!found || found->Item().submenu) {
        return kNotFound;
    }
    return found->Item().id;
}

// Null stands both for no such item and for an item without a submenu.
HMENU GetSubMenu(HMENU menu, int position) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return found ? found->Item().submenu : nullptr;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max, UINT flags) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, item, flags);
    if (!found) {
        return 0;
    }
    const std::u16string& text = found->Item().text;
    // Without a usable buffer the full length is returned, not counting the terminator, so a
    // caller can size its buffer.
    if (!buffer || max <= 0) {
        return static_cast<int>(text.size());
    }
    // One unit is kept for the terminator: with max 5, "Options" becomes "Opti" and 4 is returned.
    const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max) - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, item, flags);
    if (!found) {
        return kNotFound;
    }
    const MenuItem& entry = found->Item();
    if (entry.submenu) {
        const MenuObject* sub = MenuFromHandle(entry.submenu);
        if (!sub) {
            return kNotFound;
        }
        // The number of items in the submenu goes above the low byte, which holds the flags. A
        // checked popup with 3 items gives 0x318: 3 << 8, MF_POPUP 0x10 and MF_CHECKED 0x08. The
        // mask keeps higher type bits out of the count.
        return (static_cast<UINT>(sub->items.size()) << 8) |
               ((entry.state | entry.type | MF_POPUP) & 0xFF);
    }
    return entry.type | entry.state;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPMENUITEMINFOW info) {
    auto lock = LockMenus();
    // The flags that ApplyInfo refuses to mix when writing are refused for reading as well.
    if (!info || !win::ValidInfoSize(info->cbSize) ||
        ((info->fMask & MIIM_TYPE) && (info->fMask & (MIIM_STRING | MIIM_FTYPE | MIIM_BITMAP)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto found = FindItem(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found) {
        return FALSE;
    }
    const MenuItem& entry = found->Item();
    const UINT mask = info->fMask;
    // MIIM_STRING and the text case of MIIM_TYPE share the copying below, so each only sets this
    // flag.
    bool wants_text = (mask & MIIM_STRING) != 0;
    if (mask & MIIM_TYPE) {
        info->fType = entry.type & win::kTypeMask;
        // An item that got its bitmap through MIIM_BITMAP has no MFT_BITMAP in its type. It is
        // added here so that callers of the older form see the bitmap.
        if (entry.bitmap) {
            info->fType |= MFT_BITMAP;
        }
        if (info->fType & MFT_BITMAP) {
            info->dwTypeData = reinterpret_cast<LPWSTR>(entry.bitmap);
            info->cch = 0;
        } else if (info->fType & (MFT_OWNERDRAW | MFT_SEPARATOR)) {
            info->dwTypeData = nullptr;
            info->cch = 0;
        } else {
            wants_text = true;
        }
    }
    if (wants_text) {
        const UINT length = static_cast<UINT>(entry.text.size());
        // For "Open", a first call without a buffer sets cch to 4. The second must pass 5, leaving
        // room for the terminator. Passing 3 copies "Op" and sets cch to 2.
        if (info->dwTypeData && info->cch > 0) {
            const UINT count = std::min(length, info->cch - 1);
            std::copy_n(entry.text.begin(), count, info->dwTypeData);
            info->dwTypeData[count] = 0;
            info->cch = count;
        } else {
            info->cch = length;
        }
    }
    if (mask & MIIM_FTYPE) {
        info->fType = entry.type & win::kTypeMask;
    }
    if (mask & MIIM_BITMAP) {
        info->hbmpItem = entry.bitmap;
    }
    if (mask & MIIM_STATE) {
        info->fState = entry.state & win::kStateMask;
    }
    if (mask & MIIM_ID) {
        info->wID = entry.id;
    }
    if (mask & MIIM_SUBMENU) {
        info->hSubMenu = entry.submenu;
    }
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = entry.checked_bitmap;
        info->hbmpUnchecked = entry.unchecked_bitmap;
    }
    if (mask & MIIM_DATA) {
        info->dwItemData = entry.data;
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info) {
    auto lock = LockMenus();
    if (!info || !win::ValidInfoSize(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto found = FindItem(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found) {
        return FALSE;
    }
    // The comparison is with the menu that holds the item, which may be a submenu of the one
    // passed in.
    if ((info->fMask & MIIM_SUBMENU) &&
        reinterpret_cast<MenuObject*>(info->hSubMenu) == found->menu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The changes are made on a copy that starts with the present values, so members not named in
    // fMask are kept and a refused change has no effect.
    MenuItem changed = found->Item();
    if (!win::ApplyInfo(changed, *info)) {
        return FALSE;
    }
    found->Item() = std::move(changed);
    return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    auto lock = LockMenus();
    // One argument carries both the way of looking up and the new state.
    const auto found = FindItem(menu, item, enable);
    if (!found) {
        // Zero is a real answer, meaning the item was enabled, so a missing item needs -1.
        return -1;
    }
    MenuItem& entry = found->Item();
    const UINT previous = entry.state & (MF_GRAYED | MF_DISABLED);
    // The inner part yields the bits in which old and new differ, and the outer XOR flips just
    // those. With previous 1 and enable 2 the difference is 3, and 1 ^ 3 gives 2. State bits
    // outside the two, such as the check mark, are untouched.
    entry.state ^= (previous ^ enable) & (MF_GRAYED | MF_DISABLED);
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    auto lock = LockMenus();
    const auto found = FindItem(menu, item, check);
    if (!found) {
        return static_cast<DWORD>(-1);
    }
    MenuItem& entry = found->Item();
    const DWORD previous = entry.state & MF_CHECKED;
    // Only the check bit changes. The result is the old bit, 0 or MF_CHECKED, with -1 kept for a
    // missing item.
    entry.state = (check & MF_CHECKED) ? (entry.state | MF_CHECKED) : (entry.state & ~MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    auto lock = LockMenus();
    const auto from = FindItem(menu, first, flags);
    const auto to = FindItem(menu, last, flags);
    const auto checked = FindItem(menu, check, flags);
    // By command the two ends may be found in different submenus, and then there is no range
    // between them. The item to check may be missing; the range is still cleared in that case and
    // the result is FALSE.
    if (!from || !to || from->menu != to->menu) {
        return FALSE;
    }
    // The ends may be given in either order, and both belong to the range.
    const std::size_t begin = std::min(from->index, to->index);
    const std::size_t end = std::max(from->index, to->index);
    bool done = false;
    for (std::size_t i = begin; i <= end; ++i) {
        MenuItem& entry = from->menu->items[i];
        if (entry.type & MFT_SEPARATOR) {
            continue;
        }
        if (checked && checked->menu == from->menu && checked->index == i) {
            entry.type |= MFT_RADIOCHECK;
            entry.state |= MFS_CHECKED;
            done = true;
        } else {
            // Only the check mark is taken away. The radio type stays on an item that had it.
            entry.state &= ~MFS_CHECKED;
        }
    }
    return done;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position) {
    auto lock = LockMenus();
    MenuObject* object = MenuFromHandle(menu);
    if (!object) {
        return FALSE;
    }
    // The old default goes even when the new one is not found, as the system does.
    for (MenuItem& entry : object->items) {
        entry.state &= ~MFS_DEFAULT;
    }
    // Asking for no default succeeds, since the loop above has already done the work.
    if (item == kNotFound) {
        return TRUE;
    }
    for (std::size_t i = 0; i < object->items.size(); ++i) {
        // Only this menu's own items are compared, not those of submenus, and the first match is
        // taken, so duplicate ids can't give two defaults.
        if (by_position ? i == item : object->items[i].id == item) {
            object->items[i].state |= MFS_DEFAULT;
            return TRUE;
        }
    }
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
}

namespace {

// Calls itself for submenus, so it expects the lock to be held already and doesn't take it. The
// first item marked as default is the one used.
UINT DefaultItemLocked(MenuObject* menu, UINT by_position, UINT flags, int depth) {
    const auto found = std::find_if(menu->items.begin(), menu->items.end(),
                                    [](const MenuItem& e) { return (e.state & MFS_DEFAULT) != 0; });
    if (found == menu->items.end()) {
        return kNotFound;
    }
    // MFS_DISABLED has the same two bits as MFS_GRAYED, so either of them hides the default unless
    // GMDI_USEDISABLED is given.
    if ((found->state & MFS_DISABLED) && !(flags & GMDI_USEDISABLED)) {
        return kNotFound;
    }
    if (found->submenu && (flags & GMDI_GOINTOPOPUPS) && depth < win::kMaxDepth) {
        if (MenuObject* sub = MenuFromHandle(found->submenu)) {
            // A default inside the submenu wins over the popup itself. When the submenu has none,
            // the popup is the answer.
            const UINT inner = DefaultItemLocked(sub, by_position, flags, depth + 1);
            if (inner != kNotFound) {
                return inner;
            }
        }
    }
    // The position counts in the menu where the item was found. With GMDI_GOINTOPOPUPS that can be
    // a submenu, and the number alone doesn't tell which.
    return by_position ? static_cast<UINT>(found - menu->items.begin()) : found->id;
}

}  // namespace

// A result of kNotFound can mean a bad handle, no default, or a default that is disabled and
// wasn't asked for.
UINT GetMenuDefaultItem(HMENU menu, UINT by_position, UINT flags) {
    auto lock = LockMenus();
    MenuObject* object = MenuFromHandle(menu);
    return object ? DefaultItemLocked(object, by_position, flags, 0) : kNotFound;
}
