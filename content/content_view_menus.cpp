// VrCtContentView's context menus (navigator node, palette background, palette item), the
// commands the base handles from them, and the favourites shortcut.
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "com/activation.h"
#include "content/content_view.h"
#include "content/extension_objects.h"
#include "content/file_types.h"
#include "content/registry_info.h"
#include "framework/menu.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/tree_ctrl.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"
#include "shell/persist_file.h"
#include "shell/shell_link.h"
#include "views/folders/desktop_view.h"
#include "win/cursor_pos.h"
#include "win/window.h"

namespace {

// These ids name menu and string resources that LoadPopup and CreateFavorite load from the
// resource module, so each has to match an entry there.
constexpr UINT kNavigatorMenu = 155;
constexpr UINT kPaletteMenu = 159;
constexpr UINT kPaletteItemMenu = 173;
constexpr UINT kDriveFavoritePrefix = 61230;

// Navigator and item menu commands.
constexpr UINT kSelectNode = 40404;  // the item menu: open the item
// Ids in this group reach ShowNavigatorMenu and ShowPaletteItemMenu as return values of
// TrackPopupMenu and are compared in their switches; changing one here without the menu resource
// leaves its item without effect.
constexpr UINT kSearchFromNode = 40405;
constexpr UINT kAddNodeToFavorites = 40407;
constexpr UINT kOpenFavoritesFromNode = 40408;
constexpr UINT kExploreItem = 40412;
constexpr UINT kAddItemToFavorites = 40413;
constexpr UINT kOpenFavoritesFromItem = 40414;

// Path commands the tabs add to the menus and the base runs.
constexpr UINT kSetHome = 37010;
// The base accepts the range 37010 to 37016 by comparing with kSetHome and kOpenParentDrawing, so
// a new path command needs an id inside it and a case in both RunNodePathCommand and
// RunItemPathCommand.
constexpr UINT kOpenFolderDrawings = 37011;
constexpr UINT kSetFolderHome = 37012;
constexpr UINT kOpenDrawing = 37014;
constexpr UINT kSendToHandler = 37015;
constexpr UINT kOpenParentDrawing = 37016;

// Frame commands.
constexpr UINT kFrameFirstCommand = 40386;  // up
constexpr UINT kFrameSearchFromNode = 40389;
constexpr UINT kFrameTreeToggle = 40390;
constexpr UINT kFramePreviewToggle = 40391;
constexpr UINT kFrameDescriptionToggle = 40392;
// The four tab ids are consecutive because PreparePaletteMenu turns an id into a tab number by
// subtracting this one: 40395 - 40393 = 2.
constexpr UINT kFrameFirstTab = 40393;
constexpr UINT kFrameLastTab = 40396;
constexpr UINT kFrameCustomTab = 40395;
constexpr UINT kFrameAddLocationToFavorites = 40399;
constexpr UINT kFrameOpenFavorites = 40400;
constexpr UINT kFrameLastCommand = 40403;
constexpr UINT kFrameOnlineTab = 40465;
// Indexed by the view mode. A table is needed because the ids have a gap: 40399 and 40400 belong
// to the favourites commands, so mode 1 is 40401 and not 40399.
constexpr UINT kViewModeCommands[] = {40398, 40401, 40402, 40403};

// TPM_RETURNCMD makes TrackPopupMenu return the chosen id, or 0 when the menu is dismissed,
// instead of sending WM_COMMAND to the owner. The callers rely on this to decide who runs the
// command.
constexpr UINT kTrackFlags = TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD;

bool IsWindowOf(const CWnd* wnd) {
    return wnd && ::IsWindow(wnd->m_hWnd);
}

// The first submenu of a menu of the resource module, which stays owned by `menu`.
CMenu* LoadPopup(CMenu& menu, UINT id) {
    // The result is a view into `menu`, so a caller keeps `menu` in scope until tracking has
    // ended. Null means that the resource did not load, could not be attached or has no first
    // submenu.
    HMENU loaded = LoadMenuW(contora::Pointers().resources, MAKEINTRESOURCEW(id));
    if (!loaded || !menu.Attach(loaded))
        return nullptr;
    return menu.GetSubMenu(0);
}

CPoint PointerOnScreen() {
    POINT pointer{};
    GetCursorPos(&pointer);
    return CPoint(pointer);
}

// Whether the administrator switched the online tab off: the number "EnableContora" under the
// product's machine key exists and is not 1.
bool IsOnlineTabDisabled() {
    const VrCtRegistryInfo* info = contora::Pointers().registry_info;
    if (!info || info->ProductPath().empty())
        return false;
    // Both the product path and the fixed tail are needed to form the key; with no registry info
    // or an empty product path the function has already answered that the tab stays.
    const std::u16string path = info->ProductPath() + u"\\Kovrik\\Contora";
    registry::ScopedKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // `size` limits the read to four bytes, and a longer value fails with an error. A missing,
    // unreadable or non-DWORD value therefore leaves the tab available; a stored 0 or 2 switches
    // it off and 1 keeps it.
    if (RegQueryValueExW(key.get(), u"EnableContora", nullptr, &type,
                         reinterpret_cast<LPBYTE>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return false;
    return value != 1;
}

bool IsFileTypeRegistered(const CString& name) {
    const VrCtRegistryInfo* info = contora::Pointers().registry_info;
    // Without registry info nothing counts as registered, which makes the favourites commands fall
    // back to the parent node or skip the item.
    return info && info->IsFileTypeRegistered(content::FileTypeForLookup(name.str()));
}

// The text after the last backslash (all of it without one).
CString LastComponent(const CString& path) {
    // For "C:\Parts\plan.dwg" the last backslash is at index 8, so the text from index 9,
    // "plan.dwg", is returned.
    const int slash = path.ReverseFind(u'\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

// The text before the last backslash (empty without one).
CString ParentPath(const CString& path) {
    // "C:\Parts\plan.dwg" gives "C:\Parts", and "C:\Parts" gives "C:" without its backslash.
    // Callers treat an empty result as no parent.
    const int slash = path.ReverseFind(u'\\');
    return slash < 0 ? CString() : path.Left(slash);
}

// "X:" or "X:\" on a drive the system knows. GetDriveTypeW answers a path on a drive with the
// drive's type, so the form of the path decides first.
bool IsDriveRoot(const CString& path) {
    const std::u16string& text = path.str();
    // The length is tested before any character is read, so an empty or one-character path is
    // rejected without indexing past its end.
    const bool root_form =
        (text.size() == 2 || (text.size() == 3 && text[2] == u'\\')) && text[1] == u':' &&
        ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z'));
    if (!root_form)
        return false;
    const UINT type = GetDriveTypeW(path);
    return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

bool FileExists(const CString& path) {
    // A folder counts as existing too. Any failure to read the attributes counts as absent, so
    // CreateFavorite takes such a name as free.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(LPCWSTR path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Writes a shell shortcut at `link` to `target`.
HRESULT SaveShortcut(const CString& target, const CString& link) {
    // COM has to be initialised on the calling thread. `hr` carries the first failure through the
    // remaining steps, and its value is what CreateFavorite reports.
    IShellLinkW* shell_link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&shell_link));
    if (FAILED(hr))
        return hr;
    hr = shell_link->SetPath(target);
    IPersistFile* file = nullptr;
    if (SUCCEEDED(hr))
        hr = shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
        // `file` is valid only when QueryInterface succeeded, so it is released inside this
        // branch, whether or not the save worked.
        hr = file->Save(link, TRUE);
        file->Release();
    }
    shell_link->Release();
    return hr;
}

}  // namespace

// FALSE means that no menu could be shown. Once the menu has been up the result is TRUE, even when
// it was dismissed or the chosen command had nothing to act on.
BOOL VrCtContentView::ShowNavigatorMenu(HTREEITEM node) {
    if (!IsWindowOf(m_frame) || !IsWindowOf(m_tree))
        return FALSE;
    CMenu menu;
    CMenu* popup = LoadPopup(menu, GetNavigatorMenuId());
    if (!popup)
        return FALSE;
    PrepareNavigatorMenu(popup);
    // The position is taken once, before tracking. The pointer moves while the user picks an item,
    // and the commands must act on the spot where the menu was opened.
    const CPoint screen = PointerOnScreen();
    const UINT command = popup->TrackPopupMenu(kTrackFlags, screen.x, screen.y, m_frame);
    if (command == 0)
        return TRUE;
    // Hit testing in the tree works in its client coordinates, while the menu was placed in screen
    // coordinates.
    POINT tree_point = screen;
    ScreenToClient(m_tree->m_hWnd, &tree_point);
    // The tab is offered the command before the base. Only `handled` stops the base; the hook's
    // return value is ignored, and starting from FALSE lets a hook that leaves the flag alone pass
    // the command on.
    BOOL handled = FALSE;
    OnNavigatorMenuCommand(CPoint(tree_point), command, &handled);
    if (handled)
        return TRUE;
    switch (command) {
        case kSelectNode:
            SelectNodeAtPoint(CPoint(tree_point));
            break;
        case kSearchFromNode:
            // The frame's search from a node starts from the selected one.
            if (node)
                m_tree->SelectItem(node);
            m_frame->SendMessage(WM_COMMAND, kFrameSearchFromNode);
            break;
        case kAddNodeToFavorites: {
            // The node under the opening point wins here and `node` is the fallback; the path
            // commands in the default branch prefer them the other way round.
            HTREEITEM target = m_tree->HitTest(CPoint(tree_point));
            if (!target)
                target = node;
            if (!target)
                break;
            // An extension node whose text names no registered file type is replaced by its
            // parent, so the shortcut leads to the parent's path. At the root there is no parent
            // and the node itself is kept.
            if (IsExtensionNode(target) && !IsFileTypeRegistered(m_tree->GetItemText(target))) {
                if (HTREEITEM parent = m_tree->GetParentItem(target))
                    target = parent;
            }
            CString path;
            if (GetNodePath(target, path))
                CreateFavorite(path);
            break;
        }
        case kOpenFavoritesFromNode:
            m_frame->SendMessage(WM_COMMAND, kFrameOpenFavorites);
            break;
        default:
            RunNodePathCommand(command, node ? node : m_tree->HitTest(CPoint(tree_point)));
            break;
    }
    return TRUE;
}

// TRUE says that the id belongs to the base, not that anything happened: a missing node, a missing
// tree or a node without a path ends quietly with TRUE.
BOOL VrCtContentView::RunNodePathCommand(UINT command, HTREEITEM node) {
    if (command < kSetHome || command > kOpenParentDrawing)
        return FALSE;
    if (!node || !IsWindowOf(m_tree))
        return TRUE;
    CString path;
    switch (command) {
        case kSetHome:
        case kSetFolderHome:
            if (GetNodePath(node, path))
                SetHomeLocation(path);
            return TRUE;
        case kOpenFolderDrawings:
            if (GetNodePath(node, path))
                OpenFolderDrawings(path);
            return TRUE;
        case kOpenDrawing:
            if (GetNodePath(node, path))
                OpenDrawing(path);
            return TRUE;
        case kSendToHandler: {
            // FindNodeHandler delivers both the class and the path, so neither is used unless it
            // succeeds.
            CLSID clsid = GUID_NULL;
            if (FindNodeHandler(node, &clsid, path))
                SendToHandler(path, clsid);
            return TRUE;
        }
        case kOpenParentDrawing: {
            HTREEITEM parent = m_tree->GetParentItem(node);
            if (parent && GetNodePath(parent, path))
                OpenDrawing(path);
            return TRUE;
        }
        default:
            return FALSE;  // 37013: no command of the base
    }
}

// The counterpart of RunNodePathCommand for palette items, which are known by path and have no
// tree node. An empty path is likewise accepted and does nothing.
BOOL VrCtContentView::RunItemPathCommand(UINT command, const CString& path) {
    if (command < kSetHome || command > kOpenParentDrawing)
        return FALSE;
    if (path.IsEmpty())
        return TRUE;
    switch (command) {
        case kSetHome:
        case kSetFolderHome:
            SetHomeLocation(path);
            return TRUE;
        case kOpenFolderDrawings:
            OpenFolderDrawings(path);
            return TRUE;
        case kOpenDrawing:
            OpenDrawing(path);
            return TRUE;
        case kSendToHandler: {
            CLSID clsid = GUID_NULL;
            if (FindPathHandler(path, &clsid))
                SendToHandler(path, clsid);
            return TRUE;
        }
        case kOpenParentDrawing: {
            // The parent is cut from the text: "C:\Parts\plan.dwg\Layers" opens
            // "C:\Parts\plan.dwg". A path without a backslash has no parent and opens nothing.
            const CString parent = ParentPath(path);
            if (!parent.IsEmpty())
                OpenDrawing(parent);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// Looks the handler up by the type of a file and the name of the item. For "C:\Parts\plan.dwg"
// both come from "plan.dwg"; for "C:\Parts\plan.dwg\Layers" the name "Layers" has no suffix, so
// the type comes from "plan.dwg" one level up. `class_id` may be null when only the answer
// matters.
BOOL VrCtContentView::FindPathHandler(const CString& path, CLSID* class_id) {
    const VrCtRegistryInfo* registry = m_frame ? m_frame->State() : nullptr;
    if (!registry)
        return FALSE;
    const CString name = LastComponent(path);
    const bool is_file = !ExtensionOfPath(name).IsEmpty();
    const CString file = is_file ? name : LastComponent(ParentPath(path));
    if (file.IsEmpty())
        return FALSE;
    const CLSID* found =
        registry->FindHandlerClass(content::FileTypeForLookup(file.str()), name.str());
    if (!found)
        return FALSE;
    if (class_id)
        *class_id = *found;
    return TRUE;
}

void VrCtContentView::SetHomeLocation(const CString& path) {
    // Only the folders tab keeps a home location (its Home command goes there).
    if (auto* folders = dynamic_cast<VrCtDesktopView*>(this))
        folders->SetHome(path);
}

BOOL VrCtContentView::PreparePaletteMenu(CMenu* menu) {
    if (!menu || !m_frame)
        return FALSE;
    // Both states are written explicitly, so a check mark set in the resource cannot survive when
    // the pane is hidden.
    auto check = [menu](UINT id, BOOL on) {
        menu->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    check(kFrameTreeToggle, m_frame->IsTreeShown());
    check(kFramePreviewToggle, m_frame->IsPreviewShown());
    check(kFrameDescriptionToggle, m_frame->IsDescriptionShown());
    // The tab and view-mode items are radio items in the resource: one of each is checked.
    const int tab = m_frame->CurrentTab();
    for (UINT id = kFrameFirstTab; id <= kFrameLastTab; ++id)
        check(id, static_cast<int>(id - kFrameFirstTab) == tab);
    // The view modes serve as indexes into kViewModeCommands, so a new mode needs an entry there.
    for (int mode = kLargeIcons; mode <= kDetails; ++mode)
        check(kViewModeCommands[mode], mode == m_paletteViewMode);
    if (!m_frame->HasCustomTab())
        menu->DeleteMenu(kFrameCustomTab, MF_BYCOMMAND);
    // With no tree or no selection both items keep the state they have in the resource.
    HTREEITEM selected = IsWindowOf(m_tree) ? m_tree->GetSelectedItem() : nullptr;
    if (selected && IsProtectedNode(selected))
        menu->EnableMenuItem(kFrameAddLocationToFavorites, MF_BYCOMMAND | MF_GRAYED);
    if (selected && IsDesktopNode(selected))
        menu->EnableMenuItem(kFrameSearchFromNode, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

void VrCtContentView::OnPaletteContextMenu(LVHITTESTINFO*, CPoint point) {
    if (!IsWindowOf(m_frame))
        return;
    CMenu menu;
    CMenu* popup = LoadPopup(menu, kPaletteMenu);
    if (!popup)
        return;
    if (IsOnlineTabDisabled())
        popup->DeleteMenu(kFrameOnlineTab, MF_BYCOMMAND);
    PreparePaletteMenu(popup);
    const UINT command = popup->TrackPopupMenu(kTrackFlags, point.x, point.y, m_frame);
    // The frame's commands go to the frame and the rest to RunNodePathCommand with the selected
    // node. The online tab is tested separately because 40465 lies outside 40386 to 40403.
    if ((command >= kFrameFirstCommand && command <= kFrameLastCommand) ||
        command == kFrameOnlineTab)
        m_frame->SendMessage(WM_COMMAND, command);
    else if (command != 0)
        RunNodePathCommand(command, IsWindowOf(m_tree) ? m_tree->GetSelectedItem() : nullptr);
}

BOOL VrCtContentView::ShowPaletteItemMenu(LPCWSTR path, BOOL is_file) {
    if (!IsWindowOf(m_frame) || !path)
        return FALSE;
    CMenu menu;
    CMenu* popup = LoadPopup(menu, kPaletteItemMenu);
    if (!popup)
        return FALSE;
    // The preparation step runs before the default item is set and items are greyed, so the states
    // below are applied last.
    PreparePaletteItemMenu(popup);
    popup->SetDefaultItem(kSelectNode);
    HTREEITEM selected = IsWindowOf(m_tree) ? m_tree->GetSelectedItem() : nullptr;
    // The computer node is exempt: even when it is protected, the items listed under it can become
    // favourites.
    if (selected && IsProtectedNode(selected) && !IsComputerNode(selected))
        popup->EnableMenuItem(kAddItemToFavorites, MF_BYCOMMAND | MF_GRAYED);
    if (is_file) {
        // An item shown as a file may still be a folder on disk, and exploring stays available for
        // it.
        if (!IsDirectory(path))
            popup->EnableMenuItem(kExploreItem, MF_BYCOMMAND | MF_GRAYED);
        popup->EnableMenuItem(kAddItemToFavorites, MF_BYCOMMAND | MF_GRAYED);
    }
    const CPoint screen = PointerOnScreen();
    const UINT command = popup->TrackPopupMenu(kTrackFlags, screen.x, screen.y, m_frame);
    const CString item_path(path);
    switch (command) {
        case kSelectNode:
            if (is_file)
                GoToPath(path);
            else
                OpenPath(path);
            break;
        case kAddItemToFavorites: {
            // A name with a suffix is a file: only a registered file type gets a favourite.
            // Folders (no suffix) always do.
            const CString name = LastComponent(item_path);
            if (ExtensionOfPath(name).IsEmpty() || IsFileTypeRegistered(name))
                CreateFavorite(path);
            break;
        }
        case kOpenFavoritesFromItem:
            m_frame->SendMessage(WM_COMMAND, kFrameOpenFavorites);
            break;
        default:
            RunItemPathCommand(command, item_path);
            break;
    }
    return TRUE;
}

BOOL VrCtContentView::CreateFavorite(LPCWSTR path) {
    if (!path || !*path || m_favoritesFolder.IsEmpty())
        return FALSE;
    const CString target(path);
    CString name;
    // A drive root has no usable last component: "C:\" ends in an empty one, and "C:" holds a
    // colon, which file names do not allow. The name is built from the string resource, an
    // underscore and the letter.
    if (!IsDriveRoot(target)) {
        name = LastComponent(target);
    } else {
        name.LoadString(contora::Pointers().resources, kDriveFavoritePrefix);
        name += u"_";
        name += CString(target.Left(1));
    }
    CString link;
    link.Format(u"%s\\%s.lnk", m_favoritesFolder.GetString(), name.GetString());
    if (link.CompareNoCase(target) == 0)
        return TRUE;
    // Counting starts at 2 because the plain name is the first one. With "Sheets.lnk" and
    // "Sheets(2).lnk" present the loop stops at "Sheets(3).lnk", so existing files are not
    // overwritten.
    for (int counter = 2; FileExists(link); ++counter)
        link.Format(u"%s\\%s(%d).lnk", m_favoritesFolder.GetString(), name.GetString(), counter);
    const HRESULT hr = SaveShortcut(target, link);
    if (FAILED(hr)) {
        content::ShowSystemError(m_frame, hr, link.str());
        return FALSE;
    }
    return TRUE;
}

// ShowNavigatorMenu loads this id through LoadPopup, so it has to name a menu whose first entry is
// a submenu.
UINT VrCtContentView::GetNavigatorMenuId() {
    return kNavigatorMenu;
}
