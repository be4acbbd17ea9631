// CMenu: an HMENU it owns (DestroyMenu at destruction) with the menu calls as members, loaded
// from the resource chain, and shown with TrackPopupMenu/TrackPopupMenuEx of the controls
// layer. GetSubMenu and FromHandle answer temporary wrappers.
#pragma once

#include "controls/menu_track.h"
#include "framework/cstring.h"
#include "framework/object.h"
#include "win/menu.h"

class CWnd;

class CMenu : public CObject {
    CONTORA_DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }  // NOLINT
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* FromHandle(HMENU menu);

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // From the module of the resource chain that has it (AfxFindResourceHandle).
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCWSTR name);
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();

    CMenu* GetSubMenu(int position) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, LPWSTR buffer, int max, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    BOOL GetMenuItemInfo(UINT item, MENUITEMINFOW* info, BOOL by_position = FALSE) const;
    BOOL SetMenuItemInfo(UINT item, const MENUITEMINFOW* info, BOOL by_position = FALSE);

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    // Both answer the previous state, or (UINT)-1 when there is no such item.
    UINT CheckMenuItem(UINT item, UINT check);
    UINT EnableMenuItem(UINT item, UINT enable);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    BOOL SetDefaultItem(UINT item, BOOL by_position = FALSE);
    UINT GetDefaultItem(UINT flags, BOOL by_position = FALSE) const;

    // The controls layer's TrackPopupMenu(Ex) with the owner's handle.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) const;
    BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, TPMPARAMS* params) const;
};
