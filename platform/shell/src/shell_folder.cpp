/*
 * Presents the shell namespace (desktop, computer, network, drives and files) as COM folder
 * objects, and gives the names and attribute flags of its items. SHGetDesktopFolder creates the
 * root; BindToObject joins a folder's own absolute item list with a relative one and creates the
 * next folder from the result. Queries about a child join the lists in the same way, turn them
 * into an ItemDescription and branch on its kind. Attributes and labels are read from the file
 * system on each call, not cached. Names travel in a STRRET that MakeStrRet allocates and
 * StrRetToBufW frees.
 */
#include "shell/shell_folder.h"

#include <cstring>
#include <optional>

#include "base/text.h"
#include "com/server.h"
#include "com/task_allocator.h"
#include "fs/attributes.h"
#include "fs/drives.h"
#include "fs/find.h"
#include "shell/icons.h"
#include "shell/mime.h"
#include "shell/settings.h"
#include "shell/special_folders.h"

namespace shell {
namespace {

// ParseDisplayName accepts these two names on the desktop and GetDisplayNameOf hands them out, so
// a parsing name can be turned back into its item.
constexpr char16_t kComputerParsingName[] = u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
constexpr char16_t kNetworkParsingName[] = u"::{208D2C60-3AEA-1069-A2D7-08002B30309D}";

bool IsLinkName(std::u16string_view path) {
    const auto dot = path.rfind(u'.');
    // A backslash after the last dot means the dot belongs to a folder: "T:\a.lnk\plan" is not a
    // link.
    if (dot == std::u16string_view::npos || path.find(u'\\', dot) != std::u16string_view::npos)
        return false;
    const std::u16string_view extension = path.substr(dot);
    return base::EqualsNoCase(extension, u".lnk") || base::EqualsNoCase(extension, u".url");
}

std::u16string LastComponent(std::u16string_view path) {
    const auto slash = path.find_last_of(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// "C:", "C:\x\" and "c:\\x" become "C:\", "C:\x" and "C:\x"; empty for a path that is not
// an absolute drive path or names "." or "..".
std::u16string NormaliseDrivePath(std::u16string_view path) {
    if (path.size() < 2 || path[1] != u':' || (path.size() > 2 && path[2] != u'\\'))
        return {};
    char16_t letter = path[0];
    if (letter >= u'a' && letter <= u'z')
        letter = static_cast<char16_t>(letter - u'a' + u'A');
    if (letter < u'A' || letter > u'Z')
        return {};
    std::u16string out{letter, u':', u'\\'};
    std::size_t at = 2;
    while (at < path.size()) {
        // Skipping runs of backslashes lets callers join a folder and a name with an extra one:
        // "T:\" + "\" + "x" still comes out as "T:\x".
        const std::size_t start = path.find_first_not_of(u'\\', at);
        if (start == std::u16string_view::npos)
            break;
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = path.size();
        const std::u16string_view name = path.substr(start, end - start);
        // These parts are refused and not resolved, so a name given to a folder cannot climb out
        // of it.
        if (name == u"." || name == u"..")
            return {};
        // The root already ends in a backslash, so a separator is added only from the second name
        // on.
        if (out.size() > 3)
            out += u'\\';
        out += name;
        at = end;
    }
    return out;
}

// A file's shown name: shortcuts never show their extension (the shell marks .lnk and .url
// "never show"); other files hide it only when the user chose to hide the extensions of known
// types ("HideFileExt") and the MIME database knows the type.
std::u16string ShownFileName(const std::u16string& path) {
    std::u16string name = LastComponent(path);
    const auto dot = name.rfind(u'.');
    // A name such as ".profile" is all extension; hiding it would leave nothing to show.
    if (dot == std::u16string::npos || dot == 0)
        return name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A dot in a folder's name does not start an extension, so "Plans.v2" is shown whole. A path
    // whose attributes cannot be read is treated as a file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return name;
    bool hide = IsLinkName(name);
    if (!hide) {
        SHELLFLAGSTATE settings{};
        SHGetSettings(&settings, SSF_SHOWEXTENSIONS);
        // The type is looked up only when the user hides extensions. "plan.pdf" then shows as
        // "plan", while a name of unknown type keeps its extension so that the user can still tell
        // what it is.
        hide = !settings.fShowExtensions &&
               FileTypeOf(name, false).content_type != "application/octet-stream";
    }
    return hide ? name.substr(0, dot) : name;
}

// The path with each component spelled as the file system has it ("t:\\drawings" becomes
// "T:\\Drawings"), so that parsing normalises a typed path; nullopt, with the error set,
// when a component does not exist.
std::optional<std::u16string> RealCasePath(const std::u16string& path) {
    std::u16string real = path.substr(0, 3);
    std::size_t at = 3;
    while (at < path.size()) {
        std::size_t end = path.find(u'\\', at);
        if (end == std::u16string::npos)
            end = path.size();
        // Each step searches below the part already corrected, so real holds the true spelling up
        // to the component at hand. The path must have single separators, as NormaliseDrivePath
        // gives it.
        const std::u16string typed =
            real + (real.size() > 3 ? u"\\" : u"") + path.substr(at, end - at);
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW(typed.c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return std::nullopt;
        FindClose(find);
        // Cuts the typed component off and puts the found name in its place: "T:\drawings" loses 8
        // characters, leaving "T:\", and becomes "T:\Drawings".
        real = typed.substr(0, typed.size() - (end - at)) + found.cFileName;
        at = end + 1;
    }
    return real;
}

// The copy comes from the COM task allocator because the receiver of a STRRET_WSTR frees it with
// CoTaskMemFree. On failure out is left untouched.
HRESULT MakeStrRet(const std::u16string& text, STRRET* out) {
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    if (!copy)
        return E_OUTOFMEMORY;
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    out->uType = STRRET_WSTR;
    out->pOleStr = copy;
    return S_OK;
}

// Tells whether an item can be opened as a folder. Only a file system item needs a look at the
// disk, and one that has gone counts as no folder; the other known kinds are folders by nature.
bool IsFolderKind(const ItemDescription& item) {
    if (item.kind == ItemKind::kFileSystem) {
        const DWORD attributes = GetFileAttributesW(item.path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    return item.kind != ItemKind::kUnknown;
}

// One object per folder of the namespace, knowing its own absolute item list; lists handed
// in and out are relative to it.
class ShellFolder final : public com::Object<ShellFolder, IShellFolder, IShellIconOverlay> {
public:
    // The item is described and its depth counted once, since the absolute list does not change
    // during the life of the object.
    explicit ShellFolder(IdListPtr absolute)
        : m_absolute(std::move(absolute)),
          m_item(DescribeIdList(m_absolute.Get())),
          m_depth(IdListItemCount(m_absolute.Get())) {}

    HRESULT ParseDisplayName(HWND, IBindCtx*, LPWSTR display_name, ULONG* eaten,
                             PIDLIST_RELATIVE* pidl, ULONG* attributes) override {
        if (!pidl)
            return E_INVALIDARG;
        *pidl = nullptr;
        if (!display_name)
            return E_INVALIDARG;
        const std::u16string_view name(display_name);
        IdListPtr absolute;
        // The two parsing names have meaning on the desktop only; in other folders they go on to
        // the path branch and are refused there.
        if (m_item.kind == ItemKind::kDesktop && base::EqualsNoCase(name, kComputerParsingName)) {
            absolute.Reset(CreateComputerIdList());
        } else if (m_item.kind == ItemKind::kDesktop &&
                   base::EqualsNoCase(name, kNetworkParsingName)) {
            absolute.Reset(CreateNetworkIdList());
        } else {
            std::u16string full;
            if (m_item.kind == ItemKind::kDesktop || m_item.kind == ItemKind::kComputer) {
                // The desktop and the computer take a full drive path, while a drive or directory
                // takes a name relative to itself.
                full = NormaliseDrivePath(name);
            } else if (m_item.kind == ItemKind::kDrive || m_item.kind == ItemKind::kFileSystem) {
                // A colon would make this a path of its own and not a name inside the folder.
                if (name.empty() || name.find(u':') != std::u16string_view::npos)
                    return E_INVALIDARG;
                full = NormaliseDrivePath(m_item.path + u"\\" + std::u16string(name));
            }
            // Also reached for the network folder, which has no branch above and so parses
            // nothing.
            if (full.empty())
                return E_INVALIDARG;
            if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
                return HRESULT_FROM_WIN32(GetLastError());
            // The item list is built from the spelling on disk, so "t:\drawings" and "T:\Drawings"
            // give the same items.
            const auto real = RealCasePath(full);
            if (!real)
                return HRESULT_FROM_WIN32(GetLastError());
            absolute.Reset(CreateIdListForPath(*real));
        }
        if (!absolute)
            return E_OUTOFMEMORY;
        // What this folder hands out is relative to it: drop its own items.
        *pidl = CopyIdListTail(absolute.Get(), m_depth);
        if (!*pidl)
            return E_OUTOFMEMORY;
        if (eaten)
            *eaten = static_cast<ULONG>(name.size());
        // On entry the value holds the flags the caller asks about; the AND leaves those that the
        // item has.
        if (attributes)
            *attributes &= AttributesOf(DescribeIdList(absolute.Get()));
        return S_OK;
    }

    HRESULT EnumObjects(HWND, SHCONTF, IEnumIDList** items) override {
        if (items)
            *items = nullptr;
        return E_NOTIMPL;
    }

    HRESULT BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx*, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // An empty list would name this folder itself, which is not something to bind to.
        if (!pidl || IdListItemCount(pidl) == 0)
            return E_INVALIDARG;
        IdListPtr absolute(CombineIdLists(m_absolute.Get(), pidl));
        if (!absolute)
            return E_OUTOFMEMORY;
        const ItemDescription item = DescribeIdList(absolute.Get());
        if (item.kind == ItemKind::kUnknown)
            return E_INVALIDARG;
        // Plain files end here, and so do directories that no longer exist.
        if (!IsFolderKind(item))
            return E_FAIL;
        // The new folder takes over the joined list, so item had to be described before this move.
        return Create(std::move(absolute), iid, object);
    }

    HRESULT BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** object) override {
        if (object)
            *object = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override {
        return E_NOTIMPL;
    }
    HRESULT CreateViewObject(HWND, REFIID, void** object) override {
        if (object)
            *object = nullptr;
        return E_NOTIMPL;
    }

    HRESULT GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY pidls, SFGAOF* in_out) override {
        if (!in_out || (count > 0 && !pidls))
            return E_INVALIDARG;
        SFGAOF result = *in_out;
        // Without children the question is about the folder itself.
        if (count == 0)
            result &= AttributesOf(m_item);
        for (UINT i = 0; i < count; ++i) {
            const ItemDescription item = Child(pidls[i]);
            if (item.kind == ItemKind::kUnknown)
                return E_INVALIDARG;
            // A flag survives only when every item has it: for a directory and a file together,
            // SFGAO_FOLDER and SFGAO_STREAM both drop out. The caller's value is written after the
            // loop, so an unknown item leaves it unchanged.
            result &= AttributesOf(item);
        }
        *in_out = result;
        return S_OK;
    }

    HRESULT GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*,
                          void** object) override {
        if (object)
            *object = nullptr;
        return E_NOTIMPL;
    }

    HRESULT GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF flags, STRRET* name) override {
        if (!name)
            return E_INVALIDARG;
        const ItemDescription item = Child(pidl);
        if (item.kind == ItemKind::kUnknown)
            return E_INVALIDARG;
        // Without SHGDN_FORPARSING the caller wants text for the user, which cannot be parsed back
        // in general.
        if (!(flags & SHGDN_FORPARSING))
            return MakeStrRet(DisplayNameOf(item), name);
        const bool in_folder = (flags & SHGDN_INFOLDER) != 0;
        switch (item.kind) {
            case ItemKind::kDesktop: {
                // For parsing, the desktop is named by the directory that holds its files; its
                // display name is used when that path is not available.
                const auto path = SpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
                return MakeStrRet(path ? *path : DisplayNameOf(item), name);
            }
            case ItemKind::kComputer:
                return MakeStrRet(kComputerParsingName, name);
            case ItemKind::kNetwork:
                return MakeStrRet(kNetworkParsingName, name);
            case ItemKind::kDrive:
                return MakeStrRet(item.path, name);
            default:
                // Within its folder a file is named by its last component, which ParseDisplayName
                // of that folder accepts; otherwise by its full path.
                return MakeStrRet(in_folder ? LastComponent(item.path) : item.path, name);
        }
    }

    HRESULT SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD* new_pidl) override {
        if (new_pidl)
            *new_pidl = nullptr;
        return E_NOTIMPL;
    }

    HRESULT GetOverlayIndex(PCUITEMID_CHILD pidl, int* index) override {
        return Overlay(pidl, index, kLinkOverlayNumber);
    }
    HRESULT GetOverlayIconIndex(PCUITEMID_CHILD pidl, int* icon_index) override {
        SystemImageList(false);  // the overlay image is the lists' first image
        return Overlay(pidl, icon_index, 0);
    }

    static HRESULT Create(IdListPtr absolute, REFIID iid, void** object) {
        ShellFolder* folder;
        try {
            folder = new ShellFolder(std::move(absolute));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // This reference keeps the object alive during QueryInterface. After the Release, the
        // caller's reference holds it on success; when the interface is not supported, the Release
        // ends it.
        folder->AddRef();
        const HRESULT hr = folder->QueryInterface(iid, object);
        folder->Release();
        return hr;
    }

private:
    ~ShellFolder() override = default;

    ItemDescription Child(PCUITEMID_CHILD pidl) const {
        // A null child stands for the folder itself, which lets GetDisplayNameOf name the folder
        // it is called on.
        if (!pidl)
            return m_item;
        IdListPtr absolute(CombineIdLists(m_absolute.Get(), pidl));
        return DescribeIdList(absolute.Get());
    }

    // Shared by the two overlay queries, which differ only in the number they report. S_FALSE
    // means that the item has no overlay, and out is then not written.
    HRESULT Overlay(PCUITEMID_CHILD pidl, int* out, int value) const {
        if (!out || !pidl)
            return E_INVALIDARG;
        const ItemDescription item = Child(pidl);
        if (item.kind == ItemKind::kUnknown)
            return E_INVALIDARG;
        if (item.kind != ItemKind::kFileSystem || !IsLinkName(item.path))
            return S_FALSE;
        *out = value;
        return S_OK;
    }

    // Must stay declared before the next two members: members are initialised in the order of
    // declaration, and both are computed from this list.
    IdListPtr m_absolute;
    ItemDescription m_item;
    UINT m_depth;
};

}  // namespace

std::u16string DriveTypeName(UINT drive_type) {
    switch (drive_type) {
        case DRIVE_REMOVABLE:
            return u"Removable Disk";
        case DRIVE_CDROM:
            return u"CD Drive";
        case DRIVE_REMOTE:
            return u"Network Drive";
        case DRIVE_RAMDISK:
            return u"RAM Disk";
        // Fixed drives come here, as do drives whose type cannot be found out.
        default:
            return u"Local Disk";
    }
}

std::u16string DisplayNameOf(const ItemDescription& item) {
    switch (item.kind) {
        case ItemKind::kDesktop:
            return u"Desktop";
        case ItemKind::kComputer:
            return u"Computer";
        case ItemKind::kNetwork:
            return u"Network";
        case ItemKind::kDrive: {
            WCHAR label[MAX_PATH] = {};
            std::u16string shown;
            if (GetVolumeInformationW(item.path.c_str(), label, MAX_PATH, nullptr, nullptr, nullptr,
                                      nullptr, 0))
                shown = label;
            // A label in capitals only is softened: "PROJECTS" becomes "Projects" and "SITE DATA"
            // becomes "Site data". A label with a small letter in it is left as the user wrote it.
            if (!shown.empty() && base::ToUpper(shown) == shown)
                shown = base::ToUpper(shown.substr(0, 1)) + base::ToLower(shown.substr(1));
            // Reached with an empty label or an unreadable volume; a fixed drive then shows as
            // "Local Disk (C:)".
            if (shown.empty())
                shown = DriveTypeName(GetDriveTypeW(item.path.c_str()));
            return shown + u" (" + item.path.substr(0, 2) + u")";
        }
        case ItemKind::kFileSystem:
            return ShownFileName(item.path);
        case ItemKind::kUnknown:
            break;
    }
    return {};
}

SFGAOF AttributesOf(const ItemDescription& item) {
    switch (item.kind) {
        case ItemKind::kDesktop:
        case ItemKind::kComputer:
            return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
        case ItemKind::kNetwork:
            return SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
        case ItemKind::kDrive:
            return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_FILESYSTEM;
        case ItemKind::kFileSystem: {
            const DWORD attributes = GetFileAttributesW(item.path.c_str());
            // An item that has gone or cannot be read has no attributes at all, not even
            // SFGAO_FILESYSTEM.
            if (attributes == INVALID_FILE_ATTRIBUTES)
                return 0;
            SFGAOF result = SFGAO_FILESYSTEM | SFGAO_CANCOPY;
            // Directories are reported as having subfolders without looking inside, which saves a
            // listing for each item.
            if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                result |= SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
            else
                result |= SFGAO_STREAM;
            if (attributes & FILE_ATTRIBUTE_HIDDEN)
                result |= SFGAO_HIDDEN;
            if (attributes & FILE_ATTRIBUTE_READONLY)
                result |= SFGAO_READONLY;
            // A directory named like a shortcut is still a directory, so the name alone does not
            // decide.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && IsLinkName(item.path))
                result |= SFGAO_LINK;
            return result;
        }
        case ItemKind::kUnknown:
            break;
    }
    return 0;
}

}  // namespace shell

// The entry to the namespace: the desktop's item list is the root from which other folders are
// reached by BindToObject.
HRESULT SHGetDesktopFolder(IShellFolder** folder) {
    if (!folder)
        return E_INVALIDARG;
    *folder = nullptr;
    shell::IdListPtr desktop(shell::CreateDesktopIdList());
    if (!desktop)
        return E_OUTOFMEMORY;
    return shell::ShellFolder::Create(std::move(desktop), IID_IShellFolder,
                                      reinterpret_cast<void**>(folder));
}

// Copies the name out of a STRRET in one of its three forms, always ending it with a terminator on
// success, and cuts it when the buffer is too small. Size counts characters, not bytes.
HRESULT StrRetToBufW(STRRET* strret, PCUITEMID_CHILD pidl, LPWSTR buffer, UINT size) {
    if (!strret || !buffer || size == 0)
        return E_INVALIDARG;
    std::u16string text;
    switch (strret->uType) {
        case STRRET_WSTR:
            if (strret->pOleStr)
                text = strret->pOleStr;
            // The string is consumed here: the caller must not free it again, and the null pointer
            // makes a second call on the same STRRET give an empty text.
            CoTaskMemFree(strret->pOleStr);
            strret->pOleStr = nullptr;
            break;
        case STRRET_CSTR:
            // The text may fill the array without a terminator, so its length is limited to
            // MAX_PATH.
            text =
                base::Utf8ToUtf16(std::string_view(strret->cStr, strnlen(strret->cStr, MAX_PATH)));
            break;
        case STRRET_OFFSET: {
            if (!pidl)
                return E_INVALIDARG;
            // The offset counts bytes from the start of the item, where a narrow, terminated
            // string must stand.
            const char* at = reinterpret_cast<const char*>(pidl) + strret->uOffset;
            text = base::Utf8ToUtf16(at);
            break;
        }
        default:
            buffer[0] = 0;
            return E_FAIL;
    }
    // One place is kept for the terminator: with a size of 5, "Drawings" is copied as "Draw". A
    // size of 0 was refused above, so the subtraction cannot wrap.
    const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), copied, buffer);
    buffer[copied] = 0;
    return S_OK;
}
