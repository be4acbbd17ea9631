// The Internet shortcut object: .url files ("[InternetShortcut]" with "URL=") read and
// written through IUniformResourceLocatorW and IPersistFile. Served by this library without
// a registry entry, like the shell link.
#pragma once

#include <functional>
#include <string>

#include "com/task_allocator.h"
#include "shell/persist_file.h"
#include "win/types.h"

// SetURL flags.
inline constexpr DWORD IURL_SETURL_FL_GUESS_PROTOCOL = 0x0001;
inline constexpr DWORD IURL_SETURL_FL_USE_DEFAULT_PROTOCOL = 0x0002;

// InvokeCommand flags.
inline constexpr DWORD IURL_INVOKECOMMAND_FL_ALLOW_UI = 0x0001;
inline constexpr DWORD IURL_INVOKECOMMAND_FL_USE_DEFAULT_VERB = 0x0002;

struct URLINVOKECOMMANDINFOW {
    DWORD dwcbSize;
    DWORD dwFlags;
    HWND hwndParent;
    LPCWSTR pcszVerb;  // ignored with IURL_INVOKECOMMAND_FL_USE_DEFAULT_VERB
};
using PURLINVOKECOMMANDINFOW = URLINVOKECOMMANDINFOW*;

struct IUniformResourceLocatorW : IUnknown {
    // A null or empty url clears the address.
    virtual HRESULT SetURL(LPCWSTR url, DWORD flags) = 0;
    // The address from the task allocator (free with CoTaskMemFree); S_FALSE and null when
    // there is none.
    virtual HRESULT GetURL(LPWSTR* url) = 0;
    // Opens the address with the verb "open" (the only one); S_FALSE when there is none.
    virtual HRESULT InvokeCommand(PURLINVOKECOMMANDINFOW info) = 0;

protected:
    ~IUniformResourceLocatorW() = default;
};
COM_INTERFACE_ID(IUniformResourceLocatorW, "{CABB0DA0-DA57-11CF-9974-0020AFD79762}");

inline constexpr const IID& IID_IUniformResourceLocatorW = com::IidOf<IUniformResourceLocatorW>();
// {FBF23B40-E3F0-101B-8488-00AA003E56F8}; defined by the library that serves the class.
extern const CLSID CLSID_InternetShortcut;

namespace shell {

// How InvokeCommand opens an address: the default hands it to the desktop's opener
// (xdg-open, started without a shell). Answers whether the opener was started. Tests and
// the host may replace it; an empty function restores the default. The previous one is
// answered.
using UrlOpener = std::function<bool(const std::u16string& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace shell
