/*
 * Wraps a menu handle in an object that owns at most one. Creating and loading both end in Attach,
 * and the destructor calls DestroyMenu, which detaches the handle before destroying it.
 * FromHandle, also used by GetSubMenu, answers mapped wrappers that do not own their menu. The
 * other methods forward to the Win32 menu functions, some with their arguments in a different
 * order.
 */
#include "framework/menu.h"

#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "win/resource.h"

namespace {

// Takes the handle out of a mapped wrapper, so that its destructor does not destroy a menu that
// belongs to someone else.
struct ReleaseMenu {
    void operator()(CMenu* menu) const { menu->m_hMenu = nullptr; }
};

}  // namespace

CONTORA_IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) {
        return nullptr;
    }
    // The map is shared by all calls. Its wrappers get the handle by plain assignment and lose it
    // through ReleaseMenu.
    static framework::TempMap<CMenu, ReleaseMenu> map;
    return map.Get(menu, [menu] {
        auto object = std::make_unique<CMenu>();
        object->m_hMenu = menu;
        return object;
    });
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCEW(id));
}
BOOL CMenu::LoadMenu(LPCWSTR name) {
    // The module is looked up by name and type first, because the load call searches only the
    // module passed to it.
    return Attach(::LoadMenuW(AfxFindResourceHandle(name, RT_MENU), name));
}
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) {
        return FALSE;
    }
    // The member is already null when the menu is destroyed, so calling this again returns FALSE
    // without touching the old handle.
    return ::DestroyMenu(Detach());
}
// Returns FALSE for null, which reports a failed create or load, and for an object that already
// holds a menu, whose handle stays as it was.
BOOL CMenu::Attach(HMENU menu) {
    if (m_hMenu || !menu) {
        return FALSE;
    }
    m_hMenu = menu;
    return TRUE;
}
HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

// The parent menu keeps ownership of the popup, so the result is for use only while the parent
// lives. It is null where the position has no popup.
CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}
int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}
// An item that opens a popup has no command id; Win32 answers (UINT)-1 for it.
UINT CMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(m_hMenu, position);
}
UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    return ::GetMenuState(m_hMenu, item, flags);
}
int CMenu::GetMenuString(UINT item, LPWSTR buffer, int max, UINT flags) const {
    return ::GetMenuStringW(m_hMenu, item, buffer, max, flags);
}
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // The first call only measures. The length leaves out the terminating null, so "&Details"
    // gives 8 and the second call gets room for 9. An empty or missing item clears `text`.
    int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    length = ::GetMenuStringW(m_hMenu, item, text.GetBuffer(length + 1), length + 1, flags);
    text.ReleaseBuffer(length);
    return length;
}
BOOL CMenu::GetMenuItemInfo(UINT item, MENUITEMINFOW* info, BOOL by_position) const {
    return ::GetMenuItemInfoW(m_hMenu, item, by_position, info);
}
BOOL CMenu::SetMenuItemInfo(UINT item, const MENUITEMINFOW* info, BOOL by_position) {
    return ::SetMenuItemInfoW(m_hMenu, item, by_position, info);
}
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) {
    return ::AppendMenuW(m_hMenu, flags, id, text);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
    return ::InsertMenuW(m_hMenu, position, flags, id, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
    return ::ModifyMenuW(m_hMenu, position, flags, id, text);
}
// Takes a popup item out without destroying its popup, which DeleteMenu below does destroy.
BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    return ::RemoveMenu(m_hMenu, position, flags);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    return ::DeleteMenu(m_hMenu, position, flags);
}
// Answers the item's previous check state, or (UINT)-1 if there is no such item.
UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check));
}
UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
}
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
    return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}
BOOL CMenu::SetDefaultItem(UINT item, BOOL by_position) {
    return ::SetMenuDefaultItem(m_hMenu, item, static_cast<UINT>(by_position));
}
UINT CMenu::GetDefaultItem(UINT flags, BOOL by_position) const {
    // Win32 wants the position flag before the other flags, the reverse of this method's order.
    // With no default item the answer is (UINT)-1.
    return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(by_position), flags);
}
