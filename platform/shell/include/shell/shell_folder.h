// The shell namespace as folder objects: SHGetDesktopFolder and IShellFolder over the
// desktop, the computer, the network and file-system folders, IShellIconOverlay for the
// shortcut overlay, STRRET and StrRetToBufW.
//
// Provided: ParseDisplayName (Windows drive paths, which must exist, and "::{class id}" of the
// computer and the network on the desktop; names below a file-system folder), BindToObject
// to the IShellFolder of a folder, drive, the computer or the network, GetAttributesOf and
// GetDisplayNameOf. Left out, answering E_NOTIMPL: EnumObjects, BindToStorage, CompareIDs,
// CreateViewObject, GetUIObjectOf, SetNameOf. UNC paths are not parsed (E_INVALIDARG).
#pragma once

#include <string>

#include "com/unknown.h"
#include "shell/item_id_list.h"
#include "shell/item_ids.h"
#include "win/types.h"

struct IBindCtx;  // bind contexts are accepted and ignored
struct IEnumIDList;

using PIDLIST_RELATIVE = ITEMIDLIST*;
using PCUIDLIST_RELATIVE = const ITEMIDLIST*;
using PITEMID_CHILD = ITEMIDLIST*;
using PCUITEMID_CHILD = const ITEMIDLIST*;
using PCUITEMID_CHILD_ARRAY = const PCUITEMID_CHILD*;
using SFGAOF = ULONG;
using SHCONTF = DWORD;
using SHGDNF = DWORD;

inline constexpr SHGDNF SHGDN_NORMAL = 0x0000;
inline constexpr SHGDNF SHGDN_INFOLDER = 0x0001;
inline constexpr SHGDNF SHGDN_FOREDITING = 0x1000;
inline constexpr SHGDNF SHGDN_FORADDRESSBAR = 0x4000;
inline constexpr SHGDNF SHGDN_FORPARSING = 0x8000;

inline constexpr SFGAOF SFGAO_CANCOPY = 0x00000001;
inline constexpr SFGAOF SFGAO_LINK = 0x00010000;
inline constexpr SFGAOF SFGAO_READONLY = 0x00040000;
inline constexpr SFGAOF SFGAO_HIDDEN = 0x00080000;
inline constexpr SFGAOF SFGAO_STREAM = 0x00400000;
inline constexpr SFGAOF SFGAO_FILESYSANCESTOR = 0x10000000;
inline constexpr SFGAOF SFGAO_FOLDER = 0x20000000;
inline constexpr SFGAOF SFGAO_FILESYSTEM = 0x40000000;
inline constexpr SFGAOF SFGAO_HASSUBFOLDER = 0x80000000;

inline constexpr UINT STRRET_WSTR = 0x0000;
inline constexpr UINT STRRET_OFFSET = 0x0001;
inline constexpr UINT STRRET_CSTR = 0x0002;

struct STRRET {
    UINT uType;
    union {
        LPWSTR pOleStr;  // STRRET_WSTR: from the task allocator
        UINT uOffset;    // STRRET_OFFSET: a narrow string at this offset in the item list
        char cStr[MAX_PATH];
    };
};

struct IShellFolder : IUnknown {
    virtual HRESULT ParseDisplayName(HWND owner, IBindCtx* bind, LPWSTR display_name, ULONG* eaten,
                                     PIDLIST_RELATIVE* pidl, ULONG* attributes) = 0;
    virtual HRESULT EnumObjects(HWND owner, SHCONTF flags, IEnumIDList** items) = 0;
    virtual HRESULT BindToObject(PCUIDLIST_RELATIVE pidl, IBindCtx* bind, REFIID iid,
                                 void** object) = 0;
    virtual HRESULT BindToStorage(PCUIDLIST_RELATIVE pidl, IBindCtx* bind, REFIID iid,
                                  void** object) = 0;
    virtual HRESULT CompareIDs(LPARAM how, PCUIDLIST_RELATIVE first, PCUIDLIST_RELATIVE second) = 0;
    virtual HRESULT CreateViewObject(HWND owner, REFIID iid, void** object) = 0;
    virtual HRESULT GetAttributesOf(UINT count, PCUITEMID_CHILD_ARRAY pidls, SFGAOF* in_out) = 0;
    virtual HRESULT GetUIObjectOf(HWND owner, UINT count, PCUITEMID_CHILD_ARRAY pidls, REFIID iid,
                                  UINT* reserved, void** object) = 0;
    virtual HRESULT GetDisplayNameOf(PCUITEMID_CHILD pidl, SHGDNF flags, STRRET* name) = 0;
    virtual HRESULT SetNameOf(HWND owner, PCUITEMID_CHILD pidl, LPCWSTR name, SHGDNF flags,
                              PITEMID_CHILD* new_pidl) = 0;

protected:
    ~IShellFolder() = default;
};
COM_INTERFACE_ID(IShellFolder, "{000214E6-0000-0000-C000-000000000046}");
inline constexpr const IID& IID_IShellFolder = com::IidOf<IShellFolder>();

struct IShellIconOverlay : IUnknown {
    // S_OK with the overlay number (for INDEXTOOVERLAYMASK) of a shortcut; S_FALSE when the
    // item has no overlay.
    virtual HRESULT GetOverlayIndex(PCUITEMID_CHILD pidl, int* index) = 0;
    // The same, answering the overlay image's index in the system image lists.
    virtual HRESULT GetOverlayIconIndex(PCUITEMID_CHILD pidl, int* icon_index) = 0;

protected:
    ~IShellIconOverlay() = default;
};
COM_INTERFACE_ID(IShellIconOverlay, "{7D688A70-C613-11D0-999B-00C04FD655E1}");
inline constexpr const IID& IID_IShellIconOverlay = com::IidOf<IShellIconOverlay>();

// The desktop folder, the root of the namespace (one reference for the caller).
HRESULT SHGetDesktopFolder(IShellFolder** folder);

// Copies a STRRET into buffer (at most size - 1 characters and a terminator) and frees a
// STRRET_WSTR string. pidl is the item the STRRET came from (for STRRET_OFFSET).
HRESULT StrRetToBufW(STRRET* strret, PCUITEMID_CHILD pidl, LPWSTR buffer, UINT size);

namespace shell {

// The name the shell shows for an item (SHGDN_NORMAL): "Desktop", "Computer", "Network", a
// drive as "Label (C:)", a folder or file by its name (without the extension for .lnk and
// .url files, and for files of known types when "HideFileExt" is set). A label written in capitals
// only is shown with its first letter capital and the rest small ("MY DISC" is "My disc"); a drive
// without a label (or without its medium) is named by its type ("Local Disk (C:)").
std::u16string DisplayNameOf(const ItemDescription& item);
// The SFGAO_* attributes of an item (SFGAO_HASSUBFOLDER is assumed for every folder).
SFGAOF AttributesOf(const ItemDescription& item);
// "Local Disk", "Removable Disk", "CD Drive", "Network Drive", "RAM Disk" by drive type.
std::u16string DriveTypeName(UINT drive_type);

}  // namespace shell
