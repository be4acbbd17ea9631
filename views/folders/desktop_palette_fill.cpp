// The folders tab's palette for a folder: its files of registered types and its shortcut
// files, then the tree's children (folders and drawings), sorted. The tab owns the records of
// the items it adds; the tree owns the records of its children.
#include "base/error.h"
#include "base/text.h"
#include "content/registry_info.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "fs/find.h"
#include "fs/module.h"
#include "palette/list_ctrl.h"
#include "palette/tree_ctrl.h"
#include "shell/file_info.h"
#include "shell/icons.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_shortcuts.h"
#include "views/folders/desktop_view.h"
#include "win/icon.h"

using contora::views::IsLiveWindow;
using contora::views::JoinPath;

namespace {

// The shell's large and small icon of a path (with the link overlay when asked).
bool ShellIcons(const CString& path, UINT extra_flags, HICON* large, HICON* small) {
    // The caller gets either both icons, which it must then destroy or pass on, or two nulls and
    // false. Both outputs are cleared first, so a failed shell call leaves null behind.
    SHFILEINFOW info{};
    *large = nullptr;
    *small = nullptr;
    if (SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_ICON | extra_flags))
        *large = info.hIcon;
    info = SHFILEINFOW{};
    if (SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON | extra_flags))
        *small = info.hIcon;
    if (*large && *small)
        return true;
    // One icon without the other counts as failure, and the one that did arrive is destroyed here
    // because the caller will see only nulls.
    if (*large)
        DestroyIcon(*large);
    if (*small)
        DestroyIcon(*small);
    *large = *small = nullptr;
    return false;
}

}  // namespace

// Chooses one of several ways to list the node: drawings, empty folders and unreadable network or
// optical drives go straight to the base class, while a readable folder has its files added first
// and its tree children after them. FALSE means that a window or the node is missing, a local
// drive could not be read, or adding an item failed.
BOOL VrCtDesktopView::FillPaletteFromNode(HTREEITEM node) {
    // Switching to details fills the columns of the items already listed.
    m_detailColumnsFilled = false;
    if (!IsLiveWindow(m_list) || !IsLiveWindow(m_tree) || !node)
        return FALSE;
    const CString folder = ItemPath(node);
    // A drawing is no folder to read: its content types are the tree's children.
    if (RegisteredTypeOf(m_tree->GetItemText(node)))
        return VrCtContentView::FillPaletteFromNode(node);
    WIN32_FIND_DATAW entry{};
    HANDLE search =
        folder.IsEmpty() ? INVALID_HANDLE_VALUE : FindFirstFileW(JoinPath(folder, u"*.*"), &entry);
    // An empty folder has no entries at all here (no "." or ".."): it lists its children.
    if (search == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
        // ListedEntry must not answer from the folder listed before, so the old entries go even
        // though this folder has none to replace them.
        ClearListing();
        m_listedFolder = folder;
        return VrCtContentView::FillPaletteFromNode(node);
    }
    if (search == INVALID_HANDLE_VALUE) {
        // An empty path is given a type outside the local ones tested below, so such a node lists
        // its tree children instead of sending the selection back.
        const UINT type = folder.IsEmpty() ? DRIVE_NO_ROOT_DIR : GetDriveTypeW(folder);
        if (type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_RAMDISK) {
            // A local drive that cannot be read, such as a removable one without a medium, empties
            // the palette and returns the tree to the previous selection, or to the desktop item
            // if there is none. The comparison with node keeps the failing node from being
            // selected again.
            ClearPalette();
            const HTREEITEM back = m_previousSelection ? m_previousSelection : m_desktopItem;
            if (back && back != node)
                m_tree->SelectItem(back);
            return FALSE;
        }
        return VrCtContentView::FillPaletteFromNode(node);
    }
    BOOL filled = TRUE;
    // From here to the reset of m_filling there is no early return, so the flag, the redraw state
    // and the search handle are restored even when an item fails.
    m_filling = true;
    m_list->SetRedraw(FALSE);
    ClearListing();
    m_listedFolder = folder;
    // FindFirstFileW has already delivered the first entry, so the body runs before the next one
    // is fetched. A continue still goes through the loop condition and therefore moves on to the
    // next entry.
    do {
        const CString name(entry.cFileName);
        // Stored for folders too, and before the item is added, so that ListedEntry can already
        // answer for a name while its item is being built.
        m_listedEntries[name.str()] = entry;
        // Folders come from the tree, hidden or not.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const CString extension = ExtensionOfPath(name);
        // Registered types take precedence over shortcut types. A container type adds nothing here
        // and does not count as a failure.
        if (VrCtRegisteredExt* type = RegisteredTypeOf(name)) {
            if (!type->m_container && !AddRegisteredFileItem(JoinPath(folder, name), type))
                filled = FALSE;
        } else if (IsSpecialFileType(extension)) {
            // Any special type other than ".lnk" is handled as an internet shortcut; the
            // comparison ignores case, so "PLAN.LNK" is a link.
            const DWORD kind = extension.CompareNoCase(u".lnk") == 0 ? kLinkShortcut : kUrlShortcut;
            if (!AddShortcutItem(folder, name, kind))
                filled = FALSE;
        }
    } while (filled && FindNextFileW(search, &entry));
    FindClose(search);
    if (filled)
        filled = VrCtContentView::FillPaletteFromNode(node);
    m_filling = false;
    FitDetailColumns();
    m_list->SetRedraw(TRUE);
    m_list->Invalidate();
    return filled;
}

// Applies only to the tab's own items in details view. The loop has no column count: it ends when
// GetColumn fails for the index after the last column.
void VrCtDesktopView::FitDetailColumns() {
    if (m_paletteViewMode != kDetails || m_currentExtension || !IsLiveWindow(m_list))
        return;
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    for (int index = 0; m_list->GetColumn(index, &column); ++index) {
        // Sizes line up on their units, as file managers show them.
        if (index == 1 && (column.fmt & LVCFMT_JUSTIFYMASK) != LVCFMT_RIGHT) {
            // The mask names only the format, so the column's text and width are left alone by
            // this call.
            LVCOLUMNW right{};
            right.mask = LVCF_FMT;
            right.fmt = LVCFMT_RIGHT;
            m_list->SetColumn(index, &right);
        }
        m_list->SetColumnWidth(index, LVSCW_AUTOSIZE_USEHEADER);
    }
}

// A negative m_cachedImage means that the type has no image yet. The first file of a type settles
// the image for all later ones: the handler's server module is tried first, then the shell's icon
// for that file. Failure returns -1 and is not cached, so the next file tries again.
int VrCtDesktopView::RegisteredTypeImage(const CString& full_path, VrCtRegisteredExt* type) {
    if (type->m_cachedImage >= 0)
        return type->m_cachedImage;
    HICON large = nullptr;
    HICON small = nullptr;
    std::u16string module;
    const VrCtRegistryInfo* registry = contora::views::Registry();
    if (registry && type->m_ownHandler && type->m_ownHandler->m_class.IsSet() &&
        registry->GetServerPathOfClass(*type->m_ownHandler->m_class.Get(), &module) &&
        !module.empty() &&
        ExtractIconExW(module.c_str(), type->m_ownHandler->m_iconIndex, &large, &small, 1) > 0 &&
        (!large || !small)) {
        // The module gave only one of the two sizes. It is released and both are cleared, so that
        // the shell supplies a matching pair below.
        if (large)
            DestroyIcon(large);
        if (small)
            DestroyIcon(small);
        large = small = nullptr;
    }
    if ((!large || !small) && !ShellIcons(full_path, 0, &large, &small))
        return -1;
    int index = -1;
    int small_index = -1;
    if (!AddIconPair(large, small, &index, &small_index))
        return -1;
    type->m_cachedImage = static_cast<SHORT>(index);
    return index;
}

// Without an image the result is FALSE, which stops the whole fill. The record is attached before
// the columns are filled, so PaletteRecord can already find it by then.
BOOL VrCtDesktopView::AddRegisteredFileItem(const CString& full_path, VrCtRegisteredExt* type) {
    const int image = RegisteredTypeImage(full_path, type);
    if (image < 0)
        return FALSE;
    const CString name = full_path.Mid(full_path.ReverseFind(u'\\') + 1);
    const int index = AddPaletteItem(name, image);
    auto record = std::make_unique<_ItemInfo>();
    record->kind = kContainerKind;
    record->name = name;
    record->image = image;
    AttachPaletteRecord(index, std::move(record));
    return FillItemColumns(index);
}

// Images are kept by full path and not by type, since each shortcut can show a different icon. A
// path that yields no icon is not remembered and is tried again at the next fill.
int VrCtDesktopView::ShortcutImage(const CString& full_path, DWORD shortcut_kind) {
    for (const _SpecialFile& known : m_specialFiles) {
        if (known.path.CompareNoCase(full_path) == 0)
            return known.image;
    }
    HICON large = nullptr;
    HICON small = nullptr;
    if (shortcut_kind == kUrlShortcut) {
        if (!ShellIcons(full_path, 0, &large, &small))
            return -1;
    } else {
        // The target's icon with the shortcut arrow; a link that leads nowhere is not shown.
        CString target;
        if (contora::views::ResolveShortcut(full_path, contora::views::ResolveMode::kQuiet, nullptr,
                                            &target) != S_OK ||
            target.IsEmpty() || !ShellIcons(target, SHGFI_LINKOVERLAY, &large, &small))
            return -1;
    }
    int index = -1;
    int small_index = -1;
    if (!AddIconPair(large, small, &index, &small_index))
        return -1;
    m_specialFiles.push_back(_SpecialFile{full_path, index});
    return index;
}

BOOL VrCtDesktopView::AddShortcutItem(const CString& folder, const CString& name,
                                      DWORD shortcut_kind) {
    const CString full_path = JoinPath(folder, name);
    const int image = ShortcutImage(full_path, shortcut_kind);
    // TRUE although nothing was added: a shortcut without an image is left out, and the fill goes
    // on with the next file.
    if (image < 0)
        return TRUE;
    SHFILEINFOW info{};
    CString text;
    if (SHGetFileInfoW(full_path, 0, &info, sizeof(info), SHGFI_DISPLAYNAME) &&
        info.szDisplayName[0])
        text = info.szDisplayName;
    else
        text = name.Left(name.ReverseFind(u'.'));
    // The item shows the display name, while the record keeps the real file name. "Plan.lnk" may
    // show as "Plan", and PaletteItemPath needs the record to get the extension back.
    const int index = AddPaletteItem(text, image);
    auto record = std::make_unique<_ItemInfo>();
    record->kind = kContainerKind;
    record->name = name;
    record->image = image;
    record->shortcut_kind = shortcut_kind;
    AttachPaletteRecord(index, std::move(record));
    return FillItemColumns(index);
}

// Records are freed only after the base class has cleared the palette. If it reports failure they
// stay, because items still in the list may point to them.
BOOL VrCtDesktopView::ClearPalette() {
    const BOOL cleared = VrCtContentView::ClearPalette();
    if (cleared) {
        m_fileSizes.clear();
        m_paletteRecords.clear();
        ClearListing();
    }
    return cleared;
}

// Drops what was learned from the last folder read, including type names and time texts. Palette
// items and their records are not touched.
void VrCtDesktopView::ClearListing() {
    m_listedFolder.Empty();
    m_listedEntries.clear();
    m_typeNames.clear();
    m_timeTexts.reset();
}

// Null means that the folder is not the one last read or has no such entry. The result points into
// m_listedEntries, so it must not be kept past the next ClearListing.
const WIN32_FIND_DATAW* VrCtDesktopView::ListedEntry(const CString& folder,
                                                     const CString& name) const {
    if (m_listedFolder.IsEmpty() || folder.CompareNoCase(m_listedFolder) != 0)
        return nullptr;
    const auto found = m_listedEntries.find(name.str());
    return found == m_listedEntries.end() ? nullptr : &found->second;
}

CString VrCtDesktopView::TypeNameOf(const CString& path, const WIN32_FIND_DATAW& entry) {
    // The shell names types by the name alone: files of one extension share their type name.
    const CString extension = ExtensionOfPath(path.Mid(path.ReverseFind(u'\\') + 1));
    std::u16string key;
    // The key for folders cannot clash with an extension, because the extension is taken from the
    // text after the last backslash. "a.dwg" and "b.DWG" share the key ".DWG", and files without
    // an extension are asked about each time.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        key = u"\\";
    else if (!extension.IsEmpty())
        key = base::ToUpper(extension.view());
    if (!key.empty()) {
        const auto known = m_typeNames.find(key);
        if (known != m_typeNames.end())
            return known->second;
    }
    SHFILEINFOW info{};
    CString name;
    if (SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_TYPENAME))
        name = info.szTypeName;
    // An empty name is not stored, so a failed query is repeated for the next file of that type.
    if (!key.empty() && !name.IsEmpty())
        m_typeNames[key] = name;
    return name;
}

// False for records held in m_paletteRecords, which the map itself frees. The item data is only
// compared as an address and never read, so values from elsewhere do no harm.
BOOL VrCtDesktopView::IsReleasableItem(DWORD_PTR item_data) {
    return !m_paletteRecords.contains(reinterpret_cast<const _ItemInfo*>(item_data));
}

// The list holds a plain pointer and the map owns the record. Moving the unique_ptr does not move
// the record, so the pointer stays valid until the map entry is erased.
void VrCtDesktopView::AttachPaletteRecord(int item, std::unique_ptr<_ItemInfo> record) {
    m_list->SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
    const _ItemInfo* key = record.get();
    m_paletteRecords.emplace(key, std::move(record));
}

_ItemInfo* VrCtDesktopView::PaletteRecord(int item) const {
    if (m_currentExtension || item < 0 || !IsLiveWindow(m_list))
        return nullptr;
    // Items that an extension added through the browser carry its own data values, which
    // are no records of this tab.
    const auto found =
        m_paletteRecords.find(reinterpret_cast<const _ItemInfo*>(m_list->GetItemData(item)));
    return found == m_paletteRecords.end() ? nullptr : found->second.get();
}

void VrCtDesktopView::RemovePaletteItem(int item) {
    // The record has to be found before DeleteItem, since afterwards the index no longer leads to
    // this item.
    const _ItemInfo* record = PaletteRecord(item);
    m_list->DeleteItem(item);
    if (!record)
        return;
    // The size is keyed by the record's address. Left behind, it could be taken for the size of a
    // later record allocated at the same place.
    m_fileSizes.erase(record);
    m_paletteRecords.erase(record);
}

// An empty string stands for a missing list or a negative index. Without an extension in charge,
// the path is built on m_location, using the record's file name for shortcuts and the shown text
// for everything else.
CString VrCtDesktopView::PaletteItemPath(int item) const {
    if (!IsLiveWindow(m_list) || item < 0)
        return CString();
    if (m_currentExtension)
        return ExtensionItemPath(item);
    const _ItemInfo* record = PaletteRecord(item);
    CString name = m_list->GetItemText(item, 0);
    // A shortcut's text is its display name, without the extension the file has.
    if (record && record->shortcut_kind != 0)
        name = record->name;
    return JoinPath(m_location, name);
}
