/*
 * Maps each live HMENU to the menu object it owns. Apart from LockMenus, nothing here takes the
 * lock, so a caller must hold the result of LockMenus across lookup, change and destruction;
 * locking again on the same thread would deadlock.
 */
#include "menu_store.h"

#include <memory>
#include <unordered_map>

#include "base/error.h"

namespace win {
namespace {

std::mutex g_lock;
std::unordered_map<HMENU, std::unique_ptr<MenuObject>>& Menus() {
    // Never deleted, so menu calls from static destructors still find the map.
    static auto* menus = new std::unordered_map<HMENU, std::unique_ptr<MenuObject>>;
    return *menus;
}

}  // namespace

std::unique_lock<std::mutex> LockMenus() {
    return std::unique_lock<std::mutex>(g_lock);
}

MenuObject* MenuFromHandle(HMENU menu) {
    const auto found = Menus().find(menu);
    if (found == Menus().end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

HMENU NewMenu(bool popup) {
    auto object = std::make_unique<MenuObject>();
    object->popup = popup;
    // The handle is the object's address, which moving the unique_ptr into the map leaves
    // unchanged.
    const HMENU handle = reinterpret_cast<HMENU>(object.get());
    Menus().emplace(handle, std::move(object));
    return handle;
}

void DestroyMenuLocked(HMENU menu) {
    // Detached from the store first, so that a menu reachable twice (or from itself) is
    // destroyed once.
    const auto found = Menus().find(menu);
    if (found == Menus().end()) {
        return;
    }
    std::unique_ptr<MenuObject> object = std::move(found->second);
    Menus().erase(found);
    for (const MenuItem& item : object->items) {
        if (item.submenu) {
            DestroyMenuLocked(item.submenu);
        }
    }
}

}  // namespace win
