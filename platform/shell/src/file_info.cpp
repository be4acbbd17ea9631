/*
 * Answers SHGetFileInfoW: icon, type name, display name and attributes of a path or an item list.
 * ItemOf first reduces the input to an Item, a description plus a folder mark, and the helpers
 * work from that alone. Icons go from a list of theme names, best first, to an index in the system
 * image lists, and from there to an icon handle. A result of 0 means failure.
 */
#include "shell/file_info.h"

#include <algorithm>
#include <string>

#include "fs/attributes.h"
#include "fs/drives.h"
#include "shell/icons.h"
#include "shell/item_ids.h"
#include "shell/mime.h"
#include "shell/shell_folder.h"
#include "win/image_list.h"

namespace {

using shell::ItemDescription;
using shell::ItemKind;

struct Item {
    ItemDescription description;
    bool is_folder = false;
};

// True for "C:\" but not for "C:" or "C:\x"; the first character is not checked.
bool IsDriveRoot(std::u16string_view path) {
    return path.size() == 3 && path[1] == u':' && path[2] == u'\\';
}

// Gives nullopt for an item list of unknown kind, an empty path, or a file system item whose
// attributes cannot be read.
std::optional<Item> ItemOf(LPCWSTR path, DWORD file_attributes, UINT flags) {
    Item item;
    // With SHGFI_PIDL the pointer holds an item list, not text, so this branch must return before
    // a string is built from it.
    if (flags & SHGFI_PIDL) {
        item.description = shell::DescribeIdList(reinterpret_cast<PCIDLIST_ABSOLUTE>(path));
        if (item.description.kind == ItemKind::kUnknown)
            return std::nullopt;
        if (item.description.kind == ItemKind::kFileSystem) {
            const DWORD attributes = GetFileAttributesW(item.description.path.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return std::nullopt;
            item.is_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        } else {
            // Desktop, computer, network and drives count as folders without asking the disk.
            item.is_folder = true;
        }
        return item;
    }
    const std::u16string text(path);
    if (text.empty())
        return std::nullopt;
    const bool root = IsDriveRoot(text);
    item.description = {root ? ItemKind::kDrive : ItemKind::kFileSystem, text};
    // The caller's attributes stand in for the disk here, so a path that does not exist still
    // gives an item. A drive root is a folder even when file_attributes lacks the directory bit.
    if (flags & SHGFI_USEFILEATTRIBUTES) {
        item.is_folder = root || (file_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return item;
    }
    const DWORD attributes = GetFileAttributesW(text.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    item.is_folder = root || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return item;
}

// Names run from the most specific to the plain hard disk, which ends each list as the common
// fallback.
std::vector<std::string> DriveIconNames(UINT drive_type) {
    switch (drive_type) {
        case DRIVE_REMOVABLE:
            return {"drive-removable-media", "media-removable", "drive-harddisk"};
        case DRIVE_CDROM:
            return {"drive-optical", "media-optical", "drive-harddisk"};
        case DRIVE_REMOTE:
            return {"folder-remote", "network-server", "drive-harddisk"};
        default:
            return {"drive-harddisk"};
    }
}

std::vector<std::string> IconNamesOf(const Item& item, UINT flags) {
    switch (item.description.kind) {
        case ItemKind::kDesktop:
            return {"user-desktop", "desktop", "folder"};
        case ItemKind::kComputer:
            return {"computer", "drive-harddisk"};
        case ItemKind::kNetwork:
            return {"network-workgroup", "network-server", "folder-remote"};
        case ItemKind::kDrive:
            return DriveIconNames(GetDriveTypeW(item.description.path.c_str()));
        default:
            break;
    }
    // What remains is a file system item. SHGFI_OPENICON matters only here; desktop, computer,
    // network and drives have returned the same names with or without it.
    if (item.is_folder) {
        if (flags & SHGFI_OPENICON)
            return {"folder-open", "folder"};
        return {"folder"};
    }
    return shell::FileTypeOf(item.description.path, false).icon_names;
}

std::u16string TypeNameOf(const Item& item) {
    switch (item.description.kind) {
        case ItemKind::kDesktop:
        case ItemKind::kComputer:
        case ItemKind::kNetwork:
            return u"System Folder";
        case ItemKind::kDrive:
            return shell::DriveTypeName(GetDriveTypeW(item.description.path.c_str()));
        default:
            return shell::FileTypeOf(item.description.path, item.is_folder).type_name;
    }
}

std::u16string DisplayNameOf(const Item& item, UINT flags) {
    // A name only: with SHGFI_USEFILEATTRIBUTES the drive may not exist to read a label.
    if ((flags & SHGFI_USEFILEATTRIBUTES) && item.description.kind == ItemKind::kDrive &&
        !(flags & SHGFI_PIDL))
        return item.description.path;
    return shell::DisplayNameOf(item.description);
}

// N comes from the array itself, so the limit follows the field: an 80-character array takes 79
// characters and the null. Longer text is cut without an error.
template <std::size_t N>
void CopyText(const std::u16string& text, WCHAR (&out)[N]) {
    const std::size_t copied = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), copied, out);
    out[copied] = 0;
}

}  // namespace

// Returns the system image list when SHGFI_SYSICONINDEX is set, otherwise 1. A null info is
// allowed, and info_size is then not looked at.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD file_attributes, SHFILEINFOW* info, UINT info_size,
                         UINT flags) {
    if (!path || (info && info_size < sizeof(SHFILEINFOW)))
        return 0;
    const std::optional<Item> item = ItemOf(path, file_attributes, flags);
    if (!item)
        return 0;
    const bool small = (flags & SHGFI_SMALLICON) != 0;

    int index = -1;
    if (flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) {
        // The key has no size in it: one index serves both the large and the small list.
        shell::IconKey key{IconNamesOf(*item, flags), (flags & SHGFI_LINKOVERLAY) != 0};
        index = shell::SystemImageIndex(key);
        if (index < 0)
            return 0;
    }
    if (!info)
        return flags & SHGFI_SYSICONINDEX
                   ? reinterpret_cast<DWORD_PTR>(shell::SystemImageList(small))
                   : 1;

    if (flags & SHGFI_ICON) {
        // The icon handle passes to the caller, who must destroy it.
        info->hIcon = ImageList_GetIcon(shell::SystemImageList(small), index, ILD_NORMAL);
        if (!info->hIcon)
            return 0;
    }
    if (flags & (SHGFI_ICON | SHGFI_SYSICONINDEX))
        info->iIcon = index;
    if (flags & SHGFI_DISPLAYNAME)
        CopyText(DisplayNameOf(*item, flags), info->szDisplayName);
    if (flags & SHGFI_TYPENAME)
        CopyText(TypeNameOf(*item), info->szTypeName);
    if (flags & SHGFI_ATTRIBUTES) {
        // The item may not exist when the caller supplied the attributes, so the answer is built
        // from the folder mark. An item list ignores that flag, as it does in ItemOf.
        info->dwAttributes = (flags & SHGFI_USEFILEATTRIBUTES) && !(flags & SHGFI_PIDL)
                                 ? (item->is_folder ? SFGAO_FOLDER : 0) | SFGAO_FILESYSTEM
                                 : shell::AttributesOf(item->description);
    }
    if (flags & SHGFI_SYSICONINDEX)
        return reinterpret_cast<DWORD_PTR>(shell::SystemImageList(small));
    return 1;
}
