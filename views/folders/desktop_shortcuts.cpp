/*
 * Turns shortcut files into the path or address they hold, and takes addresses apart by text
 * search alone. Both readers take the same route: create the COM object, ask it for IPersistFile,
 * load the file, then read the answer through the first interface. COM must therefore be
 * initialized on the calling thread beforehand. Both empty the output first, so no earlier text
 * survives a failure.
 */
#include "views/folders/desktop_shortcuts.h"

#include "com/activation.h"
#include "com/com_ptr.h"
#include "com/task_allocator.h"
#include "fs/environment.h"
#include "fs/paths.h"
#include "shell/internet_shortcut.h"
#include "shell/persist_file.h"
#include "shell/shell_link.h"

namespace contora::views {

namespace {

// SLR_NO_UI with a time-out of 1 millisecond in the high word.
constexpr DWORD kQuietResolve = 0x10001;
constexpr int kPathSize = MAX_PATH;

// The target with its one environment variable (between the first and the last "%")
// replaced by the variable's value; an unset variable gives an empty value.
CString ExpandOneVariable(const CString& target) {
    // A lone "%" gives the same position twice, so the target comes back unchanged.
    const int first = target.Find(u'%');
    const int last = target.ReverseFind(u'%');
    if (first < 0 || last <= first)
        return target;
    const CString name = target.Mid(first + 1, last - first - 1);
    WCHAR value[kPathSize] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, kPathSize);
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed. A value that does not fit therefore counts as empty, like an unset one.
    const CString replacement = length > 0 && length < kPathSize ? CString(value) : CString();
    return target.Left(first) + replacement + target.Mid(last + 1);
}

}  // namespace

HRESULT ResolveShortcut(const CString& path, ResolveMode mode, HWND owner, CString* target) {
    target->Empty();
    com::ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.PutVoid());
    if (FAILED(hr))
        return hr;
    com::ComPtr<IPersistFile> file;
    if (FAILED(hr = link.As(&file)) || FAILED(hr = file->Load(path, STGM_READ)))
        return hr;
    const DWORD flags = mode == ResolveMode::kWithUi ? SLR_ANY_MATCH : kQuietResolve;
    if (FAILED(hr = link->Resolve(owner, flags)))
        return hr;
    WCHAR short_path[kPathSize] = {};
    hr = link->GetPath(short_path, kPathSize, nullptr, SLGP_SHORTPATH);
    // S_FALSE passes SUCCEEDED, so callers must compare with S_OK before using the target.
    if (hr != S_OK || !short_path[0])
        return FAILED(hr) ? hr : S_FALSE;
    const CString found(short_path);
    // This comes before the long-name lookup, which needs a path that exists under that very text.
    // The expanded path is returned without checking that it exists.
    if (found.Find(u'%') >= 0) {
        *target = ExpandOneVariable(found);
        return S_OK;
    }
    WCHAR long_path[kPathSize] = {};
    // Zero means failure and a length beyond the buffer means it did not fit; both keep the path
    // as GetPath gave it.
    const DWORD length = GetLongPathNameW(short_path, long_path, kPathSize);
    *target = length > 0 && length < kPathSize ? CString(long_path) : found;
    return S_OK;
}

HRESULT ReadInternetShortcut(const CString& path, CString* address) {
    address->Empty();
    com::ComPtr<IUniformResourceLocatorW> locator;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IUniformResourceLocatorW, locator.PutVoid())))
        return S_OK;
    com::ComPtr<IPersistFile> file;
    HRESULT hr = locator.As(&file);
    if (FAILED(hr) || FAILED(hr = file->Load(path, STGM_SHARE_DENY_WRITE)))
        return hr;
    LPWSTR url = nullptr;
    hr = locator->GetURL(&url);
    // The string belongs to the caller of GetURL, so it is copied and then freed with the task
    // allocator. It may be null even when the call succeeds.
    if (url) {
        *address = url;
        CoTaskMemFree(url);
    }
    return FAILED(hr) ? hr : S_OK;
}

CString AddressExtension(const CString& address) {
    const int dot = address.ReverseFind(u'.');
    return dot < 0 ? CString() : address.Mid(dot);
}

bool IsWebPageAddress(const CString& address) {
    const CString extension = AddressExtension(address);
    if (extension.IsEmpty())
        return false;
    CString lower = extension;
    lower.MakeLower();
    return address.ReverseFind(u'/') > address.ReverseFind(u'.') || lower.Find(u".htm") >= 0;
}

CString AddressFileType(const CString& address) {
    const int dot = address.ReverseFind(u'.');
    if (dot < 0)
        return CString();
    const int backslash = address.Find(u'\\');
    // Without a backslash the position is -1 and the whole tail is kept. "share.dir\sub" gives
    // ".dir".
    if (backslash > dot)
        return address.Mid(dot, backslash - dot);
    return address.Mid(dot);
}

CString FetchedFileName(const CString& address) {
    // Without a "/" the search gives -1, so the name starts at 0 and is the whole address.
    const CString name = address.Mid(address.ReverseFind(u'/') + 1);
    if (name.IsEmpty() || name.Find(u'\\') >= 0 || name.Find(u"..") >= 0)
        return CString();
    return name;
}

}  // namespace contora::views
