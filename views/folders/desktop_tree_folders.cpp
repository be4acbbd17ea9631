// A folder's children in the folders tab: its subfolders and its drawings of registered
// container types, each drawing with its content types below it; the placeholder test and
// the hidden-entry filter.
#include <algorithm>

#include "base/version.h"
#include "content/registry_info.h"
#include "framework/module_state.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "fs/find.h"
#include "fs/module.h"
#include "palette/module_pointers.h"
#include "palette/tree_ctrl.h"
#include "registry/registry.h"
#include "shell/file_info.h"
#include "shell/icons.h"
#include "shell/settings.h"
#include "views/folders/desktop_view.h"
#include "vrelion/db_host_services.h"
#include "win/icon.h"

namespace {

// Text resource holding a folder name: a child of the desktop item with that name gets an icon of
// its own.
constexpr UINT kSpecialDesktopFolderText = 15137;
// Text resource shown in place of the favourites folder's real name.
constexpr UINT kFavoritesText = 15142;
constexpr LPCWSTR kExplorerAdvanced =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

using SHGetSettingsProc = void (*)(SHELLFLAGSTATE*, DWORD);

// SHGetSettings looked up once in "shell32.dll"; null when the library or export is missing.
SHGetSettingsProc ShellSettingsProc() {
    // The lookup runs on the first call and its result, null included, is kept. The library is not
    // freed, so the pointer stays valid.
    static const SHGetSettingsProc proc = [] {
        HMODULE shell = LoadLibraryW(u"shell32.dll");
        return shell ? reinterpret_cast<SHGetSettingsProc>(GetProcAddress(shell, "SHGetSettings"))
                     : nullptr;
    }();
    return proc;
}

// The user's choice from the registry value "Hidden": DWORD 1 shows hidden entries; missing,
// not a DWORD, or another number hides them.
bool RegistryShowsHidden() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kExplorerAdvanced, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG status =
        RegQueryValueExW(key, u"Hidden", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The type is checked as well as the number, because a value of another type can also fit into
    // these four bytes. A value too large for them makes the query fail and counts as hiding.
    return status == ERROR_SUCCESS && type == REG_DWORD && value == 1;
}

// Lets a name or pattern be appended to a drive root and a folder alike: "T:\" stays as it is,
// "T:\a" becomes "T:\a\".
CString WithBackslash(const CString& path) {
    if (!path.IsEmpty() && path.GetAt(path.GetLength() - 1) == u'\\')
        return path;
    return path + u"\\";
}

bool IsDotEntry(const WCHAR* name) {
    return (name[0] == u'.' && name[1] == 0) ||
           (name[0] == u'.' && name[1] == u'.' && name[2] == 0);
}

// Folders (kind 3) before drawings (kind 4); items without a record and equal kinds keep
// their order (the control's sort is stable).
int CompareKinds(LPARAM first, LPARAM second, LPARAM) {
    const auto* a = reinterpret_cast<const _ItemInfo*>(first);
    const auto* b = reinterpret_cast<const _ItemInfo*>(second);
    // Item data of 0 or 1 is no pointer to a record, so it must be ruled out before either kind is
    // read.
    if (first <= 1 || second <= 1 || a->kind == b->kind)
        return 0;
    return a->kind > b->kind ? 1 : -1;
}

VrCtRegistryInfo* Registry() {
    return contora::Pointers().registry_info;
}

// A server module registered by its bare name lives in the host's program folder, where the
// host's COM loader finds it too.
std::u16string ModuleFile(std::u16string module) {
    if (module.find_first_of(u"\\/:") != std::u16string::npos)
        return module;
    if (VrDbHostApplicationServices* services = vrdbHostApplicationServices()) {
        const WCHAR* folder = services->getProgramFolder();
        const std::u16string local = std::u16string(folder ? folder : u"") + module;
        if (folder && GetFileAttributesW(local.c_str()) != INVALID_FILE_ATTRIBUTES)
            return local;
    }
    return module;
}

}  // namespace

DWORD VrCtDesktopView::HiddenAttributeMask() const {
    return m_showAll ? 0 : UserHiddenMask();
}

// Decides by the hidden attribute and the user's setting, with one exception: while m_showAll is
// set, hidden entries on the way to m_goingTo are shown. Other hidden entries stay out even then.
bool VrCtDesktopView::IsHiddenFromTree(DWORD attributes, const CString& full_path) const {
    // The user's setting is read only for hidden entries: it can hide nothing else, and
    // reading it for each of a big folder's entries costs more than listing them.
    if (!(attributes & FILE_ATTRIBUTE_HIDDEN) || !(attributes & UserHiddenMask()))
        return false;
    if (!m_showAll || m_goingTo.GetLength() < full_path.GetLength())
        return true;
    // The character after the common part must end a path component. When going to "T:\ab\c", the
    // folder "T:\ab" is on the way because a backslash follows; "T:\a" is not, as the next
    // character is "b".
    const CString head = m_goingTo.Left(full_path.GetLength());
    const bool on_path =
        head.CompareNoCase(full_path) == 0 && (m_goingTo.GetLength() == full_path.GetLength() ||
                                               m_goingTo.GetAt(full_path.GetLength()) == u'\\');
    return !on_path;
}

// Gives the attribute bits that hide an entry, 0 for none. The registry is read only when the
// shell's function could not be found.
DWORD VrCtDesktopView::UserHiddenMask() const {
    bool show_hidden = false;
    if (SHGetSettingsProc proc = ShellSettingsProc()) {
        SHELLFLAGSTATE state{};
        proc(&state, SSF_SHOWSYSFILES);
        show_hidden = state.fShowSysFiles != 0;
    } else {
        show_hidden = RegistryShowsHidden();
    }
    return show_hidden ? 0 : FILE_ATTRIBUTE_HIDDEN;
}

// Goes by the extension of the name alone, so it takes an item's text as well as a file name. Null
// means no registry information, no extension or an unregistered type. Callers write image indexes
// into the returned type, where later lookups find them.
VrCtRegisteredExt* VrCtDesktopView::RegisteredTypeOf(const CString& name) const {
    VrCtRegistryInfo* registry = Registry();
    const CString extension = ExtensionOfPath(name);
    if (!registry || extension.IsEmpty())
        return nullptr;
    return registry->FindFileType(extension.view());
}

// Returns 1 when a visible subfolder or file of a registered type is found, 0 when there is none
// and -1 when the folder can't be opened. It stops at the first match, which keeps it cheap enough
// to call for each folder inserted.
int VrCtDesktopView::HasSubContainers(const CString& path) const {
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(WithBackslash(path) + u"*.*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return -1;
    int found = 0;
    do {
        // In this do loop, continue still runs FindNextFileW in the condition, so skipping an
        // entry moves on to the next.
        if (IsDotEntry(entry.cFileName) ||
            IsHiddenFromTree(entry.dwFileAttributes, WithBackslash(path) + entry.cFileName))
            continue;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            RegisteredTypeOf(CString(entry.cFileName))) {
            found = 1;
            break;
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return found;
}

// Callers fill the item only on a result of 2; any other value leaves its children unlisted.
int VrCtDesktopView::PrepareLocation(HTREEITEM item, std::vector<HTREEITEM>*) {
    // The network's resources are not listed yet: the network item and what would lie
    // below it are left as they are.
    if (item && item == m_networkItem)
        return 0;
    return 2;
}

// Picks the directory to list: the desktop item stands for the desktop directory, the other fixed
// items have none, and an item with an empty path is read under its own text. Returns the count
// from EnumerateFolder, or kUnreadable.
int VrCtDesktopView::FillFolderItem(HTREEITEM item, const CString& path,
                                    std::vector<HTREEITEM>* keep) {
    if (!item || !m_tree)
        return 0;
    CString folder = path;
    if (item == m_desktopItem)
        folder = DesktopDirectory();
    else if (item == m_computerItem || item == m_networkItem || item == m_entireNetworkItem)
        return 0;
    else if (folder.IsEmpty())
        folder = m_tree->GetItemText(item);
    // TVI_SORT inserts by name, and the stable sort by kind afterwards moves folders before
    // drawings without disturbing the names. "b.x", "a" and "c" end up as "a", "c", "b.x" if "b.x"
    // is a drawing.
    const int count = EnumerateFolder(item, folder, nullptr, TVI_SORT, keep);
    SortByKind(item);
    return count;
}

void VrCtDesktopView::SortByKind(HTREEITEM item) {
    TVSORTCB sort{};
    sort.hParent = item;
    sort.lpfnCompare = CompareKinds;
    m_tree->SortChildrenCB(&sort);
}

// Lists a folder's visible subfolders and container drawings below the item. With keep given,
// folders already in the tree are claimed instead of inserted again; expanding passes null and
// inserts them all.
int VrCtDesktopView::EnumerateFolder(HTREEITEM item, const CString& path, LPCWSTR mapped,
                                     HTREEITEM after, std::vector<HTREEITEM>* keep) {
    CString real = path;
    bool children_mapped = false;
    // A path stored for the item wins over the mapped argument, and both win over path. In either
    // case the children get stored paths too, so that the real location is carried down level by
    // level.
    if (auto found = m_itemPaths.find(item); found != m_itemPaths.end()) {
        real = found->second;
        children_mapped = true;
    } else if (mapped) {
        real = mapped;
        children_mapped = true;
    }
    // A drawing's children come from its registered type, not from the disk.
    if (VrCtRegisteredExt* type = RegisteredTypeOf(m_tree->GetItemText(item))) {
        InsertContentTypes(item, type);
        return static_cast<int>(type->m_contentTypes.size());
    }
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(WithBackslash(real) + u"*.*", &entry);
    if (find == INVALID_HANDLE_VALUE) {
        // Fetched at once, since the calls that follow may overwrite the last error.
        const DWORD error = GetLastError();
        const UINT drive = GetDriveTypeW(real);
        // A removable or CD drive may just have no disc in it. The placeholder leaves the item
        // something to expand, so the user can try again.
        if (!mapped && (drive == DRIVE_REMOVABLE || drive == DRIVE_CDROM)) {
            InsertPlaceholder(item);
            ReportError(error, real);
        }
        return kUnreadable;
    }
    int count = 0;
    bool stopped = false;
    do {
        if (IsDotEntry(entry.cFileName))
            continue;
        const CString name(entry.cFileName);
        const CString full = WithBackslash(real) + name;
        if (IsHiddenFromTree(entry.dwFileAttributes, full))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (InsertFolderChild(item, after, name, full, children_mapped, keep))
                ++count;
            continue;
        }
        VrCtRegisteredExt* type = RegisteredTypeOf(name);
        if (!type || !type->m_container)
            continue;
        if (!InsertContainerItem(item, after, name, full, type, children_mapped)) {
            // An item that could not be inserted ends the listing with a result of 0; those
            // inserted before it stay in the tree.
            stopped = true;
            break;
        }
        ++count;
    } while (FindNextFileW(find, &entry));
    // Read before FindClose, which may change it. ERROR_NO_MORE_FILES is the normal end of a
    // listing; after a reported error the entries found so far still count.
    const DWORD error = GetLastError();
    FindClose(find);
    if (stopped)
        return 0;
    if (error != ERROR_NO_MORE_FILES && error != ERROR_NOT_SUPPORTED && error != ERROR_SUCCESS)
        ReportError(error, real);
    return count;
}

// Claims the kept item for this folder if there is one, otherwise inserts a new item. Both give
// TRUE, so the caller counts both.
BOOL VrCtDesktopView::InsertFolderChild(HTREEITEM parent, HTREEITEM after, const CString& name,
                                        const CString& full_path, bool mapped,
                                        std::vector<HTREEITEM>* keep) {
    if (keep) {
        for (auto it = keep->begin(); it != keep->end(); ++it) {
            // The parent is compared as well as the path, because keep holds expanded items from
            // all levels of the refreshed subtree.
            if (m_tree->GetParentItem(*it) != parent || ItemPath(*it).CompareNoCase(full_path) != 0)
                continue;
            // The kept item stays where it is; what it showed is rebuilt later.
            const HTREEITEM kept = *it;
            // This makes the iterator invalid, which is fine only because the function returns
            // without using it again.
            keep->erase(it);
            m_reused.push_back(kept);
            if (!(m_tree->GetItemState(kept, TVIS_EXPANDED) & TVIS_EXPANDED)) {
                DeleteChildren(kept);
                if (HasSubContainers(full_path) == 1)
                    InsertPlaceholder(kept);
            }
            return TRUE;
        }
    }
    CString text = name;
    int image = Shared(kClosedFolderImage);
    int selected = Shared(kOpenFolderImage);
    CTemporaryResourceOverride resources(contora::Pointers().resources);
    CString special;
    if (parent == m_desktopItem && special.LoadString(kSpecialDesktopFolderText) &&
        special.CompareNoCase(name) == 0) {
        image = selected = Shared(kSpecialDesktopFolderImage);
    } else {
        LoadFavoritesFolder();
        const int slash = full_path.ReverseFind(u'\\');
        CString shown;
        // The name is compared with what follows the parent's path and its backslash: for
        // "C:\U\Fav" with the parent "C:\U", Mid(5) gives "Fav". LoadString comes last, so the
        // real name is kept if the text can't be loaded.
        if (!m_favoritesPath.IsEmpty() && slash > 0 && full_path.Left(slash) == m_favoritesParent &&
            m_favoritesPath.Mid(m_favoritesParent.GetLength() + 1).CompareNoCase(name) == 0 &&
            shown.LoadString(kFavoritesText))
            text = shown;
    }
    const HTREEITEM item = InsertRecordItem(parent, after, text, kFolderKind, image, selected);
    if (!item)
        return FALSE;
    if (mapped)
        m_itemPaths[item] = full_path;
    // The placeholder makes the control offer the item for expansion; ExpandItem then replaces it
    // with the real children. A folder with nothing to show gets none.
    if (HasSubContainers(full_path) == 1)
        InsertPlaceholder(item);
    return TRUE;
}

BOOL VrCtDesktopView::InsertContainerItem(HTREEITEM parent, HTREEITEM after, const CString& name,
                                          const CString& full_path, VrCtRegisteredExt* type,
                                          bool mapped) {
    int image = type->m_cachedImage;
    // A negative index means that no image has been loaded yet. The first file's icon is cached in
    // the type and serves its later files, so the shell is asked once per type, not once per file.
    if (image < 0) {
        SHFILEINFOW large{};
        SHFILEINFOW small{};
        SHGetFileInfoW(full_path, 0, &large, sizeof(large), SHGFI_ICON);
        SHGetFileInfoW(full_path, 0, &small, sizeof(small), SHGFI_ICON | SHGFI_SMALLICON);
        int large_index = -1;
        int small_index = -1;
        if (!AddIconPair(large.hIcon, small.hIcon, &large_index, &small_index))
            return FALSE;
        image = small_index;
        type->m_cachedImage = static_cast<SHORT>(image);
    }
    const HTREEITEM item = InsertRecordItem(parent, after, name, kContainerKind, image, image);
    if (!item)
        return FALSE;
    if (mapped)
        m_itemPaths[item] = full_path;
    // Content types are inserted now rather than on expansion, as they need no reading of the
    // drawing.
    InsertContentTypes(item, type);
    return TRUE;
}

// Adds one child for each content type registered for the drawing's type and sorts them by name.
// Images are loaded at first use and cached in the content type.
void VrCtDesktopView::InsertContentTypes(HTREEITEM item, VrCtRegisteredExt* type) {
    VrCtRegistryInfo* registry = Registry();
    for (VrCtSubExtInfo& content : type->m_contentTypes) {
        int image = content.m_cachedImage;
        if (image < 0) {
            std::u16string module;
            // A content type without a class of its own uses the default class of the drawing's
            // type to find the module with its icon.
            const CLSID* clsid =
                content.m_class.Get() ? content.m_class.Get() : &type->m_defaultClass;
            HICON large = nullptr;
            HICON small = nullptr;
            if (registry && registry->GetServerPathOfClass(*clsid, &module) && !module.empty())
                ExtractIconExW(ModuleFile(module).c_str(), static_cast<int>(content.m_iconIndex),
                               &large, &small, 1);
            // Remembered before the handles are replaced: icons from ExtractIconExW belong to the
            // caller and are destroyed below, while the shared system icons must not be.
            const bool extracted = large && small;
            if (!extracted) {
                // One size may have loaded without the other. It is released and both are
                // replaced, so that the pair always shows the same picture.
                if (large)
                    DestroyIcon(large);
                if (small)
                    DestroyIcon(small);
                large = gdi::LoadSystemIcon(IDI_WINLOGO, 32);
                small = gdi::LoadSystemIcon(IDI_WINLOGO, 16);
            }
            int large_index = -1;
            int small_index = -1;
            if (large && small && AddLargeImage(large, kIconHandle, &large_index) &&
                AddSmallIcon(small, &small_index)) {
                // Cached only when both icons were added. After a failure the index stays
                // negative, and the next drawing of this type tries again.
                image = small_index;
                content.m_cachedImage = static_cast<SHORT>(image);
            }
            if (extracted) {
                DestroyIcon(large);
                DestroyIcon(small);
            }
        }
        InsertRecordItem(item, TVI_LAST, CString(content.m_name), kContainerKind, image, image);
    }
    m_tree->SortChildren(item);
}
