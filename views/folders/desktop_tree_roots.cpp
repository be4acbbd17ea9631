// The folders tab's start: its images (the tab's strips, the system image lists, the shell's
// icons for the fixed items) and the roots: the desktop with the computer and its drives,
// the network, and the desktop directory's children.
#include <cwctype>

#include "base/text.h"
#include "base/version.h"
#include "framework/module_state.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "fs/environment.h"
#include "fs/files.h"
#include "palette/module_pointers.h"
#include "palette/tree_ctrl.h"
#include "shell/file_info.h"
#include "shell/item_id_list.h"
#include "shell/shell_folder.h"
#include "shell/special_folders.h"
#include "views/folders/desktop_view.h"
#include "views/view_root.h"
#include "win/icon.h"

namespace {

// The three texts are fallbacks: RootText loads one of them from the string resources when the
// shell gives no name for the desktop, the computer or the network.
constexpr UINT kDesktopText = 61204;
constexpr UINT kComputerText = 61205;
constexpr UINT kNetworkText = 61206;

// An item list of the shell, freed with the shell's allocator.
class ScopedIdList {
public:
    // The object starts without a list, and the destructor may run in that state, because ILFree
    // accepts null. Copying is deleted since two owners would free the same list twice.
    ScopedIdList() = default;
    ~ScopedIdList() { ILFree(m_pidl); }
    ScopedIdList(const ScopedIdList&) = delete;
    ScopedIdList& operator=(const ScopedIdList&) = delete;
    // Gives the address for a shell call to write a new list into. A list held from an earlier
    // call is freed first, and the pointer is cleared so that a failed call leaves null rather
    // than a freed pointer.
    PIDLIST_ABSOLUTE* Receive() {
        ILFree(m_pidl);
        m_pidl = nullptr;
        return &m_pidl;
    }
    PIDLIST_ABSOLUTE get() const { return m_pidl; }

private:
    PIDLIST_ABSOLUTE m_pidl = nullptr;
};

// One icon of an item list: SHGFI_ICON with the extra flags; null when the shell has none.
HICON ShellIcon(PCIDLIST_ABSOLUTE pidl, UINT extra) {
    // With SHGFI_PIDL the shell reads the first argument as an item list and not as a path, hence
    // the cast. The caller owns the returned icon and must release it with DestroyIcon.
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info),
                        SHGFI_PIDL | SHGFI_ICON | extra))
        return nullptr;
    return info.hIcon;
}

// The root of the system drive: %SystemDrive% and a backslash, or "C:\".
std::u16string SystemDriveRoot() {
    WCHAR drive[MAX_PATH] = {};
    // On success the length leaves out the terminator, so "D:" gives 2 and the result is "D:\".
    // Zero means the variable is not there, and MAX_PATH or more means the buffer was too short;
    // both take the default.
    const DWORD length = GetEnvironmentVariableW(u"SystemDrive", drive, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return u"C:\\";
    return std::u16string(drive, length) + u"\\";
}

// The shell's overlay of a shortcut file, asked once as the system image list is first
// loaded: a new empty "tempN.lnk" in the temporary folder, parsed through the desktop and
// the folder's overlay interface. Nothing here changes what the caller gets.
void QueryShortcutOverlay() {
    WCHAR temp[MAX_PATH] = {};
    std::u16string folder;
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length > 0 && length < MAX_PATH) {
        folder.assign(temp, length);
    } else if (auto windows = shell::SpecialFolderPath(CSIDL_WINDOWS)) {
        folder = *windows;
    }
    if (folder.empty())
        return;
    if (folder.back() != u'\\')
        folder += u'\\';
    std::u16string name;
    HANDLE file = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails on a name that exists, so a file already in the folder is not overwritten.
    // The names temp0.lnk to temp100.lnk are tried, and after 101 failures the query is given up.
    for (int number = 0; number <= 100 && file == INVALID_HANDLE_VALUE; ++number) {
        name = u"temp" + base::Utf8ToUtf16(std::to_string(number)) + u".lnk";
        file = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE)
        return;
    // The file was opened without sharing, so the handle has to go before the shell looks at the
    // file and before it is deleted below.
    CloseHandle(file);
    IShellFolder* desktop = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
        // ParseDisplayName takes a writable buffer, so it works on a copy and the folder stays
        // intact for the DeleteFileW at the end.
        std::u16string parse = folder;
        PIDLIST_RELATIVE folder_pidl = nullptr;
        if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, parse.data(), nullptr,
                                                &folder_pidl, nullptr))) {
            IShellFolder* shell_folder = nullptr;
            if (SUCCEEDED(desktop->BindToObject(folder_pidl, nullptr, IID_IShellFolder,
                                                reinterpret_cast<void**>(&shell_folder)))) {
                IShellIconOverlay* overlay = nullptr;
                if (SUCCEEDED(shell_folder->QueryInterface(IID_IShellIconOverlay,
                                                           reinterpret_cast<void**>(&overlay)))) {
                    PIDLIST_RELATIVE file_pidl = nullptr;
                    if (SUCCEEDED(shell_folder->ParseDisplayName(nullptr, nullptr, name.data(),
                                                                 nullptr, &file_pidl, nullptr))) {
                        int index = 0;
                        // The index is dropped; the call is made just for the shell to work out
                        // the overlay.
                        overlay->GetOverlayIndex(file_pidl, &index);
                        ILFree(file_pidl);
                    }
                    overlay->Release();
                }
                shell_folder->Release();
            }
            ILFree(folder_pidl);
        }
        desktop->Release();
    }
    // The failures above skip inner blocks instead of returning, so control comes here on each of
    // those paths and the file is removed.
    DeleteFileW((folder + name).c_str());
}

// The system image list (small or large), as the system drive's icon index query gives it.
HIMAGELIST SystemImageList(bool small) {
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the image list itself. It belongs to the system,
    // so callers must not destroy it.
    const auto list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(SystemDriveRoot().c_str(), 0, &info, sizeof(info),
                       SHGFI_SYSICONINDEX | (small ? SHGFI_SMALLICON : 0)));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    static bool overlay_asked = false;
    if (GetVersionExW(&version) && version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS &&
        !overlay_asked) {
        // The flag is static and shared by both sizes: InitializeTab asks for the large list
        // first, so the overlay query runs then and the call for the small list skips it.
        overlay_asked = true;
        QueryShortcutOverlay();
    }
    return list;
}

// "MY DISC" shows as "My disc": lower case with the first letter in upper case.
CString CapitalisedLabel(const WCHAR* label) {
    CString text(label);
    text.MakeLower();
    if (!text.IsEmpty())
        text.SetAt(0, static_cast<WCHAR>(base::ToUpper(std::u16string(1, text.GetAt(0)))[0]));
    return text;
}

}  // namespace

// Builds the tab in a fixed order. The image lists must exist before ReplaceShellImages puts shell
// icons into them, and the items come last because they store the shared image indices when they
// are inserted.
BOOL VrCtDesktopView::InitializeTab() {
    if (!LoadSmallImages() || !LoadLargeImages())
        return FALSE;
    if (!SystemImageList(false) || !SystemImageList(true))
        return FALSE;
    // A list from an earlier run is dropped first, so that Create works on an object that holds
    // none.
    m_thumbnails.DeleteImageList();
    if (!m_thumbnails.Create(32, 32, ILC_MASK | ILC_COLOR4, 0, 1))
        return FALSE;
    ReplaceShellImages();
    InsertDesktopItem();
    return TRUE;
}

// Puts the shell's own icons over the tab's pictures for folders, desktop, computer and network.
// The indices stay the same, so items that refer to them need no change.
void VrCtDesktopView::ReplaceShellImages() {
    struct Row {
        int image;
        int csidl;
        UINT small_flags;
    };
    // Both folder rows take the icon of the desktop directory. They differ in SHGFI_OPENICON
    // alone, which selects the small icon; the large one is the closed folder in both.
    const Row rows[] = {
        {kClosedFolderImage, CSIDL_DESKTOPDIRECTORY, SHGFI_SMALLICON},
        {kOpenFolderImage, CSIDL_DESKTOPDIRECTORY, SHGFI_SMALLICON | SHGFI_OPENICON},
        {kDesktopImage, CSIDL_DESKTOP, SHGFI_SMALLICON},
        {kComputerImage, CSIDL_DRIVES, SHGFI_SMALLICON},
        {kNetworkImage, CSIDL_NETWORK, SHGFI_SMALLICON},
    };
    CImageList* large_list = SharedImages(true);
    CImageList* small_list = SharedImages(false);
    for (const Row& row : rows) {
        const int index = Shared(row.image);
        ScopedIdList pidl;
        if (index < 0 || !large_list || !small_list ||
            FAILED(SHGetSpecialFolderLocation(nullptr, row.csidl, pidl.Receive())))
            continue;
        HICON large = ShellIcon(pidl.get(), 0);
        HICON small = ShellIcon(pidl.get(), SHGFI_SMALLICON);
        HICON small_open = ShellIcon(pidl.get(), SHGFI_SMALLICON | SHGFI_OPENICON);
        // The icons are replaced only when all three were obtained. Otherwise both lists keep the
        // tab's own picture, and the large and small images still match.
        if (large && small && small_open) {
            large_list->Replace(index, large);
            small_list->Replace(index, (row.small_flags & SHGFI_OPENICON) ? small_open : small);
        }
        // The image lists keep their own copies, so the icons are destroyed here whether they were
        // used or not, including those from a partly failed query.
        for (HICON icon : {large, small, small_open}) {
            if (icon)
                DestroyIcon(icon);
        }
    }
}

// Asks the desktop folder for the name, because the item lists of special folders are relative to
// the desktop. A failure at any step leaves the text empty and leads to the resource text.
CString VrCtDesktopView::RootText(int csidl, UINT fallback_text) const {
    CString text;
    ScopedIdList pidl;
    IShellFolder* desktop = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, pidl.Receive())) &&
        SUCCEEDED(SHGetDesktopFolder(&desktop))) {
        STRRET name{};
        if (SUCCEEDED(desktop->GetDisplayNameOf(pidl.get(), SHGDN_NORMAL, &name))) {
            WCHAR buffer[MAX_PATH] = {};
            if (SUCCEEDED(StrRetToBufW(&name, pidl.get(), buffer, MAX_PATH)))
                text = buffer;
        }
        desktop->Release();
    }
    if (text.IsEmpty()) {
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        text.LoadString(fallback_text);
    }
    return text;
}

// Inserts an item and hangs a newly allocated record on it as item data. The record is created
// after the insertion has succeeded, so a failed insertion leaves nothing to free; afterwards the
// item data holds the pointer to it.
HTREEITEM VrCtDesktopView::InsertRecordItem(HTREEITEM parent, HTREEITEM after, const CString& text,
                                            DWORD kind, int image, int selected_image) {
    if (!m_tree || !m_tree->GetSafeHwnd())
        return nullptr;
    const HTREEITEM item = m_tree->InsertItem(text, image, selected_image, parent, after);
    if (!item)
        return nullptr;
    auto* record = new _ItemInfo;
    record->kind = kind;
    record->name = text;
    record->image = image;
    m_tree->SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    return item;
}

// Adds an empty child so that the item gets an expand button before its content is read. An item
// that has a child is left alone, so repeated calls do not add a second one. The placeholder has
// no record, and FindChild passes over it because its text is empty.
void VrCtDesktopView::InsertPlaceholder(HTREEITEM item) {
    if (m_tree && item && !m_tree->GetChildItem(item)) {
        const int image = Shared(kClosedFolderImage);
        m_tree->InsertItem(u"", image, image, item, TVI_LAST);
    }
}

void VrCtDesktopView::InsertDesktopItem() {
    const int image = Shared(kDesktopImage);
    m_desktopItem = InsertRecordItem(TVI_ROOT, TVI_LAST, RootText(CSIDL_DESKTOP, kDesktopText),
                                     kRootKind, image, image);
    if (!m_desktopItem)
        return;
    // The computer and the network are inserted before the directory's folders so that they stand
    // at the top. The expansion follows them because an item without children cannot be expanded.
    InsertComputerItem(m_desktopItem);
    InsertNetworkItem(m_desktopItem);
    m_tree->Expand(m_desktopItem, TVE_EXPAND);
    FillFolderItem(m_desktopItem, DesktopDirectory(), nullptr);
}

void VrCtDesktopView::InsertComputerItem(HTREEITEM parent) {
    const int image = Shared(kComputerImage);
    m_computerItem = InsertRecordItem(parent, TVI_LAST, RootText(CSIDL_DRIVES, kComputerText),
                                      kRootKind, image, image);
    if (m_computerItem)
        InsertDriveItems(m_computerItem);
}

void VrCtDesktopView::InsertNetworkItem(HTREEITEM parent) {
    const int image = Shared(kNetworkImage);
    m_networkItem = InsertRecordItem(parent, TVI_LAST, RootText(CSIDL_NETWORK, kNetworkText),
                                     kNetworkKind, image, image);
    if (m_networkItem && !m_noEntireNetwork)
        InsertPlaceholder(m_networkItem);
}

// Bit n of both masks stands for the letter 'A' + n. With drives 0x0C and a policy of 0x04, bit 2
// (C) is skipped and bit 3 (D) is inserted. The result counts inserted items, not set bits.
int VrCtDesktopView::InsertDriveItems(HTREEITEM parent) {
    const DWORD drives = GetLogicalDrives();
    int count = 0;
    for (int n = 0; n < 26; ++n) {
        if (!(drives & (1u << n)) || (m_noDrives & (1u << n)))
            continue;
        WCHAR root[] = u"?:\\";
        root[0] = static_cast<WCHAR>(u'A' + n);
        if (InsertDriveItem(parent, root))
            ++count;
    }
    return count;
}

// The text chosen here is also what ItemPath works from: DriveRootPart looks for ":)", so "My disc
// (D:)" becomes "D:\". A RAM disk's text is the root itself and passes through unchanged.
BOOL VrCtDesktopView::InsertDriveItem(HTREEITEM parent, LPCWSTR root) {
    int image = -1;
    CString text;
    const UINT type = GetDriveTypeW(root);
    switch (type) {
        case DRIVE_REMOVABLE:
        case DRIVE_FIXED:
        case DRIVE_REMOTE: {
            image = type == DRIVE_REMOVABLE ? kRemovableDriveImage
                    : type == DRIVE_FIXED   ? kFixedDriveImage
                                            : kNetworkDriveImage;
            SHFILEINFOW info{};
            if (SHGetFileInfoW(root, 0, &info, sizeof(info), SHGFI_DISPLAYNAME))
                text = info.szDisplayName;
            break;
        }
        case DRIVE_CDROM: {
            image = kCdRomDriveImage;
            WCHAR label[MAX_PATH] = {};
            // Without a readable medium the query fails and the label is emptied, so the text
            // becomes " (D:)". The drive is still listed and its path can still be worked out.
            if (!GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr,
                                       0))
                label[0] = 0;
            text.Format(u"%s (%s)", CapitalisedLabel(label).GetString(),
                        CString(root, 2).GetString());
            break;
        }
        case DRIVE_RAMDISK:
            image = kRamDiskImage;
            text = root;
            break;
        default:
            return FALSE;
    }
    const int shared = Shared(image);
    // A drive's record has its letter's character code as the kind, for example 67 for C.
    const HTREEITEM item = InsertRecordItem(parent, TVI_LAST, text, root[0], shared, shared);
    if (!item)
        return FALSE;
    InsertPlaceholder(item);
    return TRUE;
}

// The loaded flag is set on success alone, so a failed query gives an empty path now and is tried
// again on the next call.
const CString& VrCtDesktopView::DesktopDirectory() const {
    if (!m_desktopDirectoryLoaded) {
        WCHAR path[MAX_PATH] = {};
        ScopedIdList pidl;
        if (SUCCEEDED(
                SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOPDIRECTORY, pidl.Receive())) &&
            SHGetPathFromIDListW(pidl.get(), path)) {
            m_desktopDirectory = path;
            m_desktopDirectoryLoaded = true;
        }
    }
    return m_desktopDirectory;
}

void VrCtDesktopView::LoadFavoritesFolder() const {
    if (m_favoritesLoaded)
        return;
    // Set before the query, so a failure is final: both paths stay empty and ItemPath then leaves
    // its result as it is.
    m_favoritesLoaded = true;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(&version) || version.dwMajorVersion < 6)
        return;
    WCHAR path[MAX_PATH] = {};
    ScopedIdList pidl;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_FAVORITES, pidl.Receive())) ||
        !SHGetPathFromIDListW(pidl.get(), path))
        return;
    m_favoritesPath = path;
    m_favoritesPath.TrimRight(u'\\');
    // "C:\Home\Favorites" gives the parent "C:\Home". ItemPath appends the shown name to that
    // parent to recognise the path it has to replace.
    const int slash = m_favoritesPath.ReverseFind(u'\\');
    if (slash > 0)
        m_favoritesParent = m_favoritesPath.Left(slash);
}

int VrCtDesktopView::Shared(int image) const {
    return contora::views::SharedImageOf(*this, image);
}

// Returns null for an item without a record: a placeholder has the data 0. Callers have to check
// the result before they read a field.
const _ItemInfo* VrCtDesktopView::RecordOf(HTREEITEM item) const {
    if (!item || !m_tree || !m_tree->GetSafeHwnd())
        return nullptr;
    const DWORD_PTR data = m_tree->GetItemData(item);
    // The navigator marks an item whose record is gone with 1.
    return data > 1 ? reinterpret_cast<const _ItemInfo*>(data) : nullptr;
}
