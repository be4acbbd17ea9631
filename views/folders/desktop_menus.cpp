// The folders tab's context menus: the palette item menus (174 for registered files, with the
// extension's own commands; 179 for ".url" files; 178 for everything else) and the changes the
// tab makes to the base's tree, palette and item menus before they are shown.
#include "base/error.h"
#include "com/bstr.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "content/contract/vrct_contract.h"
#include "content/registry_info.h"
#include "framework/menu.h"
#include "fs/attributes.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_shortcuts.h"
#include "views/folders/desktop_view.h"
#include "win/cursor_pos.h"
#include "win/focus.h"

using contora::views::IsLiveWindow;
using contora::views::PaletteString;

namespace {

constexpr UINT kRegisteredFileMenu = 174;
constexpr UINT kOtherItemMenu = 178;
constexpr UINT kInternetShortcutMenu = 179;

// An extension may give its own menu items ids from 40401 to 40425. The range also covers ids of
// the tab's own items, such as kExplore (40404) and kAddItemToFavorites (40413), so
// ShowRegisteredFileMenu tests for those before it hands a command on.
constexpr UINT kFirstExtensionCommand = 40401;
constexpr UINT kLastExtensionCommand = 40425;
constexpr UINT kExplore = 40404;
constexpr UINT kSearch = 40405;
constexpr UINT kAddNodeToFavorites = 40407;
constexpr UINT kExploreItem = 40412;
constexpr UINT kAddItemToFavorites = 40413;
constexpr UINT kOpenFavorites = 40400;
constexpr UINT kFollowAddress = 40429;

constexpr UINT kSetHome = 37010;
constexpr UINT kOpenFolderDrawings = 37011;
constexpr UINT kSetFolderHome = 37012;
constexpr UINT kOpenDrawing = 37014;
constexpr UINT kSendToHandler = 37015;
constexpr UINT kOpenParentDrawing = 37016;

constexpr UINT kOpenFolderDrawingsText = 8121;
constexpr UINT kSetHomeText = 8122;
constexpr UINT kOpenDrawingText = 8123;
constexpr UINT kSendToHandlerText = 8126;
constexpr UINT kBlocksText = 57350;

constexpr DWORD kDomainDisplay = 1;
constexpr DWORD kServerDisplay = 2;
constexpr DWORD kNetworkDisplay = 6;

// The popup returned belongs to the resource attached to menu, so the caller keeps menu alive
// until tracking ends. Null means that the resource could not be loaded or attached, or has no
// popup at position 0; the callers then show no menu.
CMenu* LoadPopup(CMenu& menu, UINT id) {
    HMENU loaded = LoadMenuW(contora::Pointers().resources, MAKEINTRESOURCEW(id));
    if (!loaded || !menu.Attach(loaded))
        return nullptr;
    return menu.GetSubMenu(0);
}

bool IsDrawingFile(const CString& path) {
    CString extension = VrCtContentView::ExtensionOfPath(path);
    extension.MakeLower();
    return extension == CString(u".dwg") || extension == CString(u".dxf") ||
           extension == CString(u".dwt") || extension == CString(u".dws");
}

bool IsPatternFile(const CString& path) {
    return VrCtContentView::ExtensionOfPath(path).CompareNoCase(u".pat") == 0;
}

bool IsNetworkDisplay(DWORD type) {
    return type == kDomainDisplay || type == kServerDisplay || type == kNetworkDisplay;
}

}  // namespace

void VrCtDesktopView::AppendFileCommands(CMenu* menu, const CString& path) const {
    if (IsDrawingFile(path)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kOpenDrawing, PaletteString(kOpenDrawingText));
        menu->AppendMenu(MF_STRING, kSetHome, PaletteString(kSetHomeText));
    } else if (IsPatternFile(path)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kSendToHandler, PaletteString(kSendToHandlerText));
        menu->AppendMenu(MF_STRING, kSetHome, PaletteString(kSetHomeText));
    }
}

// Picks the menu by the first test that fits: without an item the base takes over, a current
// extension shows its own menu, a URL shortcut gets its small menu, and a link is replaced by its
// target before the test for a registered type. The extension comes before any use of
// PaletteRecord because its items carry the extension's values, not records.
void VrCtDesktopView::OnPaletteContextMenu(LVHITTESTINFO* hit, CPoint point) {
    if (!hit || hit->iItem < 0 || !IsLiveWindow(m_list)) {
        VrCtContentView::OnPaletteContextMenu(hit, point);
        return;
    }
    if (m_currentExtension) {
        // A drawing's content: the extension shows its own menu for the selection.
        CStringArray paths;
        GetSelectedItemPaths(paths);
        SAFEARRAYBOUND bound{static_cast<ULONG>(paths.GetSize()), 0};
        SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 1, &bound);
        // If the array could not be created, the loop does not run. SafeArrayPutElement copies the
        // string, so the array does not depend on text, which ends with each round.
        for (LONG index = 0; array && index < static_cast<LONG>(paths.GetSize()); ++index) {
            com::Bstr text(paths[index].str());
            SafeArrayPutElement(array, &index, text.Get());
        }
        com::Variant selection = com::Variant::Array(array, VT_BSTR);
        com::Variant button = com::Variant::I4(2);
        com::Variant x = com::Variant::I4(hit->pt.x);
        com::Variant y = com::Variant::I4(hit->pt.y);
        IVrCtContentView* extension = m_currentExtension;
        ReportExtensionFailure(
            extension->PaletteContextMenu(*button.Get(), *selection.Get(), *x.Get(), *y.Get()),
            extension);
        return;
    }
    const int item = hit->iItem;
    const CString path = PaletteItemPath(item);
    const _ItemInfo* record = PaletteRecord(item);
    const DWORD shortcut = record ? record->shortcut_kind : 0;
    CMenu menu;
    if (shortcut == kUrlShortcut) {
        CMenu* popup = LoadPopup(menu, kInternetShortcutMenu);
        if (!popup)
            return;
        // TPM_RETURNCMD makes the choice the return value instead of a WM_COMMAND to the frame. It
        // is 0 when the menu is dismissed, and then neither branch below runs.
        const UINT command = popup->TrackPopupMenuEx(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                     point.x, point.y, m_frame, nullptr);
        if (command == kFollowAddress)
            FollowShortcut(path, kUrlShortcut);
        else if (command == kOpenFavorites && IsLiveWindow(m_frame))
            m_frame->SendMessage(WM_COMMAND, kOpenFavorites);
        return;
    }
    CString target = path;
    bool for_link_target = false;
    if (shortcut == kLinkShortcut) {
        const HRESULT hr = contora::views::ResolveShortcut(
            path, contora::views::ResolveMode::kQuiet, nullptr, &target);
        // Only S_OK with a target counts. A success code such as S_FALSE carries no error of its
        // own, so it is reported as ERROR_FILE_NOT_FOUND, as is an empty target.
        if (hr != S_OK || target.IsEmpty()) {
            ReportError(FAILED(hr) ? static_cast<DWORD>(hr) : ERROR_FILE_NOT_FOUND);
            return;
        }
        const DWORD attributes = GetFileAttributesW(target);
        // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so without the
        // first test a missing target would pass for a folder.
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        // A target that is neither a folder nor of a registered type gets no menu. A registered
        // target that no longer exists gets past this test and is left to CheckExists in
        // ShowRegisteredFileMenu.
        if (!folder && !RegisteredTypeOf(target)) {
            ReportError(ERROR_FILE_NOT_FOUND);
            return;
        }
        for_link_target = true;
    }
    // Special file types are kept out even when registered. They get the general menu below, whose
    // commands reach the frame as WM_COMMAND because TPM_RETURNCMD is not passed.
    if (RegisteredTypeOf(target) && !IsSpecialFileType(ExtensionOfPath(target))) {
        ShowRegisteredFileMenu(target, point, for_link_target);
        return;
    }
    // Folders and drives: the frame runs the commands.
    if (CMenu* popup = LoadPopup(menu, kOtherItemMenu))
        popup->TrackPopupMenuEx(TPM_RIGHTBUTTON, point.x, point.y, m_frame, nullptr);
}

// Builds the menu from the resource items, what the extension adds, and the drawing or pattern
// commands, then runs the choice itself. With for_link_target set, path is the link's target, so
// Explore and Open Drawing act on the target and not on the shortcut.
void VrCtDesktopView::ShowRegisteredFileMenu(const CString& path, CPoint point,
                                             bool for_link_target) {
    if (!CheckExists(path))
        return;
    bool plain = false;
    IVrCtContentView* extension = FileExtension(path, &plain);
    CMenu menu;
    CMenu* popup = LoadPopup(menu, kRegisteredFileMenu);
    if (!popup)
        return;
    const VrCtRegisteredExt* type = RegisteredTypeOf(path);
    if (!plain && type && (type->ContentTypeCount() > 0 || type->m_container)) {
        popup->SetDefaultItem(kExplore);
    } else {
        popup->RemoveMenu(kExplore, MF_BYCOMMAND);
        // With Explore gone, a separator may be left at the top. Its id is 0, which is how it is
        // found and removed.
        if (popup->GetMenuItemCount() > 0 && popup->GetMenuItemID(0) == 0)
            popup->RemoveMenu(0, MF_BYPOSITION);
    }
    if (for_link_target)
        popup->EnableMenuItem(kAddItemToFavorites, MF_BYCOMMAND | MF_GRAYED);
    // E_NOTIMPL stands for an extension that is absent or does not implement the query; in both
    // cases the default branch below hands nothing on.
    HRESULT queried = E_NOTIMPL;
    if (extension) {
        com::Variant handle = com::Variant::I8(
            static_cast<LONGLONG>(reinterpret_cast<intptr_t>(popup->GetSafeHmenu())));
        com::Variant index = com::Variant::I4(0);
        com::Variant first = com::Variant::I4(kFirstExtensionCommand);
        com::Variant last = com::Variant::I4(kLastExtensionCommand);
        CStringArray paths;
        paths.Add(path);
        com::Variant selection = contora::views::PathSelection(paths);
        queried = extension->QueryContextMenu(*handle.Get(), *index.Get(), *first.Get(),
                                              *last.Get(), *selection.Get());
        ReportExtensionFailure(queried, extension);
    }
    AppendFileCommands(popup, path);
    const UINT command = popup->TrackPopupMenuEx(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                 point.x, point.y, m_frame, nullptr);
    // The tab's own ids are matched first, since some lie in the extension's range. Choosing
    // 40413, for example, calls CreateFavorite and not InvokeContextMenuCommand, though 40413 is
    // between 40401 and 40425.
    switch (command) {
        case 0:
            break;
        case kOpenFavorites:
            if (IsLiveWindow(m_frame))
                m_frame->SendMessage(WM_COMMAND, kOpenFavorites);
            break;
        case kSetHome: {
            CString first;
            if (GetSelectedItemPath(first))
                SetHome(first);
            break;
        }
        case kOpenDrawing:
            OpenDrawing(path);
            break;
        case kSendToHandler:
            // The handler of the type's own goes before the default class; without a registered
            // type nothing is sent.
            if (type && type->m_ownHandler && type->m_ownHandler->m_class.IsSet())
                SendToHandler(path, *type->m_ownHandler->m_class.Get());
            else if (type)
                SendToHandler(path, type->m_defaultClass);
            break;
        case kExplore:
            GoToPath(path);
            break;
        case kAddItemToFavorites:
            CreateFavorite(path);
            break;
        default:
            if (extension && queried != E_NOTIMPL) {
                com::Variant chosen = com::Variant::I4(static_cast<LONG>(command));
                ReportExtensionFailure(extension->InvokeContextMenuCommand(*chosen.Get()),
                                       extension);
            }
            break;
    }
    if (IsLiveWindow(m_list))
        m_list->SetFocus();
}

BOOL VrCtDesktopView::PreparePaletteItemMenu(CMenu* menu) {
    if (!menu || !IsLiveWindow(m_list) || !IsLiveWindow(m_tree))
        return TRUE;
    const int item = m_list->GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return TRUE;
    const _ItemInfo* record = PaletteRecord(item);
    const CString text = m_list->GetItemText(item, 0);
    // A network item is known by its record's display type or, since there may be no record, by a
    // first-column text equal to that of one of the tree's two network nodes.
    const bool network = (record && IsNetworkDisplay(record->network_display_type)) ||
                         (m_networkItem && text == m_tree->GetItemText(m_networkItem)) ||
                         (m_entireNetworkItem && text == m_tree->GetItemText(m_entireNetworkItem));
    if (network)
        menu->EnableMenuItem(kExploreItem, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

BOOL VrCtDesktopView::PrepareNavigatorMenu(CMenu* menu) {
    if (!menu || !IsLiveWindow(m_tree))
        return TRUE;
    // The menu is for the node under the pointer (the one the base hit-tested).
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(m_tree->m_hWnd, &pointer);
    HTREEITEM node = m_tree->HitTest(CPoint(pointer));
    // A menu opened while the pointer is over no node is for the selected node.
    if (!node)
        node = m_tree->GetSelectedItem();
    menu->SetDefaultItem(kExplore);
    if (!node)
        return TRUE;
    AdjustNodeMenu(menu, node);
    return TRUE;
}

void VrCtDesktopView::AdjustNodeMenu(CMenu* menu, HTREEITEM node) {
    const HTREEITEM parent = m_tree->GetParentItem(node);
    const bool is_protected = IsProtectedNode(node) != FALSE;
    // Protected nodes cannot be added to the favorites, except those directly under
    // m_computerItem.
    if (is_protected && parent != m_computerItem)
        menu->EnableMenuItem(kAddNodeToFavorites, MF_BYCOMMAND | MF_GRAYED);
    const _ItemInfo* record = RecordOf(node);
    if ((record && IsNetworkDisplay(record->network_display_type)) || node == m_entireNetworkItem ||
        node == m_networkItem || node == m_desktopItem)
        menu->EnableMenuItem(kSearch, MF_BYCOMMAND | MF_GRAYED);
    AppendNodeCommands(menu, node);
}

// Adds the commands for the node's kind. With a drawing Job/plan.dwg in the tree, the drawing gets
// 37014 and 37010, the folder Job gets 37011 and 37012, the drawing's Blocks node gets 37016 and
// its Layers node nothing. A node that fits no test does not get the separator either.
void VrCtDesktopView::AppendNodeCommands(CMenu* menu, HTREEITEM node) {
    const CString path = ItemPath(node);
    const HTREEITEM parent = m_tree->GetParentItem(node);
    const bool parent_is_drawing = parent && IsDrawingFile(m_tree->GetItemText(parent));
    const CString blocks = PaletteString(kBlocksText);
    if (IsDrawingFile(path)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kOpenDrawing, PaletteString(kOpenDrawingText));
        menu->AppendMenu(MF_STRING, kSetHome, PaletteString(kSetHomeText));
    } else if (IsPatternFile(path)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kSendToHandler, PaletteString(kSendToHandlerText));
        menu->AppendMenu(MF_STRING, kSetHome, PaletteString(kSetHomeText));
    } else if (!IsProtectedNode(node) && !parent_is_drawing) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kOpenFolderDrawings, PaletteString(kOpenFolderDrawingsText));
        menu->AppendMenu(MF_STRING, kSetFolderHome, PaletteString(kSetHomeText));
    } else if (parent_is_drawing && !blocks.IsEmpty() &&
               path.Right(blocks.GetLength()).CompareNoCase(blocks) == 0) {
        // The test for an empty blocks text above matters: Right(0) would give an empty text equal
        // to it, and every node directly under a drawing would get this command.
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kOpenParentDrawing, PaletteString(kOpenDrawingText));
    }
}

// The base prepares the menu first and its answer is not used. The commands added here are for the
// node selected in the tree, not for a palette item, and no hit test is made, unlike in
// PrepareNavigatorMenu.
BOOL VrCtDesktopView::PreparePaletteMenu(CMenu* menu) {
    VrCtContentView::PreparePaletteMenu(menu);
    if (menu && IsLiveWindow(m_tree)) {
        if (const HTREEITEM node = m_tree->GetSelectedItem())
            AppendNodeCommands(menu, node);
    }
    return TRUE;
}
