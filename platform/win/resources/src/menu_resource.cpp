// LoadMenuW: builds an HMENU tree from a menu resource (layout in win/resource_format.h). The
// top level is a menu bar (CreateMenu), the levels below popups.

#include "base/error.h"
#include "blob_reader.h"
#include "module_resources.h"
#include "win/menu.h"
#include "win/resource.h"
#include "win/resource_format.h"

namespace {

constexpr int kMaxDepth = 32;
constexpr std::size_t kSmallestItem = 20;  // four DWORDs and an empty counted string

// Reads one level into menu; false when the data is damaged.
bool ReadLevel(win::BlobReader& in, HMENU menu, int depth) {
    const DWORD count = in.U32();
    if (in.Failed() || depth > kMaxDepth || count > in.Remaining() / kSmallestItem) {
        return false;
    }
    for (DWORD i = 0; i < count; ++i) {
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
        info.fType = in.U32();
        info.fState = in.U32();
        info.wID = in.U32();
        const DWORD flags = in.U32();
        std::u16string text = in.Counted();
        if (in.Failed()) {
            return false;
        }
        if (!(info.fType & MFT_SEPARATOR)) {
            info.fMask |= MIIM_STRING;
            info.dwTypeData = text.data();
        }
        HMENU submenu = nullptr;
        if (flags & win::resource_format::kMenuItemPopup) {
            submenu = CreatePopupMenu();
            if (!ReadLevel(in, submenu, depth + 1)) {
                DestroyMenu(submenu);
                return false;
            }
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu;
        }
        if (!InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info)) {
            if (submenu) {
                DestroyMenu(submenu);
            }
            return false;
        }
    }
    return true;
}

}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const auto data = win::ResourceBytes(instance, RT_MENU, name);
    if (!data) {
        return nullptr;
    }
    win::BlobReader in(*data);
    HMENU menu = CreateMenu();
    if (!ReadLevel(in, menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}
