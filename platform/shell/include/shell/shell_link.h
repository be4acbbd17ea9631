// The shell link object: shortcuts (.lnk files in the binary shortcut format) created,
// saved, loaded and resolved through IShellLinkW and IPersistFile.
//
//     com::ComPtr<IShellLinkW> link;
//     CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put()));
//     link->SetPath(u"C:\\Data\\plan.dxf");
//     com::ComPtr<IPersistFile> file;
//     link.As(&file);
//     file->Save(u"C:\\Favorites\\plan.lnk", TRUE);
//
// The class is served by this library without a registry entry (CoRegisterClassObject when
// the library loads). See docs/shell.md for how targets are recorded and resolved.
#pragma once

#include "fs/find.h"
#include "shell/item_id_list.h"
#include "shell/persist_file.h"
#include "win/types.h"

// Resolve flags. With SLR_NO_UI the high word is a time-out in milliseconds.
inline constexpr DWORD SLR_NO_UI = 0x0001;
inline constexpr DWORD SLR_ANY_MATCH = 0x0002;
inline constexpr DWORD SLR_UPDATE = 0x0004;
inline constexpr DWORD SLR_NOUPDATE = 0x0008;
inline constexpr DWORD SLR_NOSEARCH = 0x0010;
inline constexpr DWORD SLR_NOTRACK = 0x0020;
inline constexpr DWORD SLR_NOLINKINFO = 0x0040;

// GetPath flags.
inline constexpr DWORD SLGP_SHORTPATH = 0x0001;
inline constexpr DWORD SLGP_UNCPRIORITY = 0x0002;
inline constexpr DWORD SLGP_RAWPATH = 0x0004;

// Hot key modifiers (the high byte of the hot key).
inline constexpr WORD HOTKEYF_SHIFT = 0x01;
inline constexpr WORD HOTKEYF_CONTROL = 0x02;
inline constexpr WORD HOTKEYF_ALT = 0x04;
inline constexpr WORD HOTKEYF_EXT = 0x08;

struct IShellLinkW : IUnknown {
    // The target path, cut to fit size characters (with its null). S_FALSE and an empty
    // buffer when the link has no file-system target. data, when given, receives the
    // target's attributes, times, size and name as recorded in the link.
    virtual HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) = 0;
    // A copy of the target's item identifier list (free with ILFree); S_FALSE and null when
    // the link has none.
    virtual HRESULT GetIDList(PIDLIST_ABSOLUTE* pidl) = 0;
    virtual HRESULT SetIDList(PCIDLIST_ABSOLUTE pidl) = 0;
    virtual HRESULT GetDescription(LPWSTR name, int size) = 0;
    virtual HRESULT SetDescription(LPCWSTR name) = 0;
    virtual HRESULT GetWorkingDirectory(LPWSTR dir, int size) = 0;
    virtual HRESULT SetWorkingDirectory(LPCWSTR dir) = 0;
    virtual HRESULT GetArguments(LPWSTR args, int size) = 0;
    virtual HRESULT SetArguments(LPCWSTR args) = 0;
    virtual HRESULT GetHotkey(WORD* hotkey) = 0;
    virtual HRESULT SetHotkey(WORD hotkey) = 0;
    virtual HRESULT GetShowCmd(int* show_cmd) = 0;
    virtual HRESULT SetShowCmd(int show_cmd) = 0;
    virtual HRESULT GetIconLocation(LPWSTR icon_path, int size, int* icon) = 0;
    virtual HRESULT SetIconLocation(LPCWSTR icon_path, int icon) = 0;
    // The file the relative path to the target is worked out from when saving (by default
    // the shortcut file itself).
    virtual HRESULT SetRelativePath(LPCWSTR path_rel, DWORD reserved) = 0;
    // S_OK when the target exists or was found again (see docs/shell.md); a failure
    // (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) when it cannot be found. Never shows a
    // window.
    virtual HRESULT Resolve(HWND hwnd, DWORD flags) = 0;
    virtual HRESULT SetPath(LPCWSTR file) = 0;

protected:
    ~IShellLinkW() = default;
};
COM_INTERFACE_ID(IShellLinkW, "{000214F9-0000-0000-C000-000000000046}");

inline constexpr const IID& IID_IShellLinkW = com::IidOf<IShellLinkW>();
// {00021401-0000-0000-C000-000000000046}; defined by the library that serves the class.
extern const CLSID CLSID_ShellLink;
