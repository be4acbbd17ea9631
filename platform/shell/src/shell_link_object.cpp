/*
 * Implements the shortcut object behind the shell link and persist-file interfaces. The contents
 * of one link live in m_link, and the target path they lead to is kept beside it in m_target. Load
 * fills both from a file, the setters change them in memory and mark the object dirty, and Save
 * writes m_link back. New targets go through SetTarget, so that path and stored description change
 * together. Resolve checks that the target exists, and may adopt another path and save it.
 */
#include "shell_link_object.h"

#include <cstring>

#include "base/text.h"
#include "file_bytes.h"
#include "fs/attributes.h"
#include "fs/environment.h"
#include "fs/paths.h"
#include "id_list_path.h"
#include "link_target.h"

namespace shell {
namespace {

// Shortcuts are small; anything larger is not one (and is not read into memory).
constexpr std::size_t kMaxLinkFileSize = 4 << 20;
// Link files store a string's length as a 16-bit character count, so 65535 is the longest that
// fits.
constexpr std::size_t kMaxStringLength = 0xFFFF;

// True for files and folders alike; a path whose attributes cannot be read counts as absent.
bool Exists(const std::u16string& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Expands environment variables, growing the buffer to the size the call asks for. The first try
// has room only for the text's own length; if 20 characters are needed, the second has 20. The
// environment may change between calls, hence a third try. If expansion fails, the text is
// returned as it was.
std::u16string Expand(const std::u16string& text) {
    std::u16string out(text.size() + 1, u'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD needed =
            ExpandEnvironmentStringsW(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
        if (needed == 0)
            return text;
        if (needed <= out.size()) {
            // The returned count includes the terminator, which the string must not contain.
            out.resize(needed - 1);
            return out;
        }
        out.assign(needed, u'\0');
    }
    return text;
}

}  // namespace

// IPersist is answered here, by way of IPersistFile; the other interfaces are left to the base
// class. The pointer handed out carries its own reference.
HRESULT ShellLink::QueryInterface(REFIID iid, void** object) {
    if (object && iid == IID_IPersist) {
        *object = static_cast<IPersist*>(static_cast<IPersistFile*>(this));
        AddRef();
        return S_OK;
    }
    return Object::QueryInterface(iid, object);
}

void ShellLink::SetTarget(const std::u16string& path) {
    m_target = path;
    DescribeTarget(path, m_link);
    m_dirty = true;
}

// Returns the stored target, or the environment form if there is none: unexpanded with
// SLGP_RAWPATH, expanded otherwise. Without either, the buffer gets an empty string and the result
// is S_FALSE.
HRESULT ShellLink::GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) {
    if (!file || size < 1)
        return E_INVALIDARG;
    std::u16string path = m_target;
    if (path.empty() && !m_link.environment_target.empty())
        path =
            (flags & SLGP_RAWPATH) ? m_link.environment_target : Expand(m_link.environment_target);
    if ((flags & SLGP_SHORTPATH) && !path.empty()) {
        WCHAR short_path[MAX_PATH];
        const DWORD length = GetShortPathNameW(path.c_str(), short_path, MAX_PATH);
        // On success the length excludes the terminator and is below MAX_PATH. Zero is a failure
        // and a larger value means the buffer was too small; the long path is kept in both cases.
        if (length > 0 && length < MAX_PATH)
            path.assign(short_path, length);
    }
    if (data) {
        *data = WIN32_FIND_DATAW{};
        if (!path.empty()) {
            // These values are the ones recorded in the link, not read from disk, so they are
            // available even if the target is gone.
            data->dwFileAttributes = m_link.attributes;
            data->ftCreationTime = m_link.creation_time;
            data->ftLastAccessTime = m_link.access_time;
            data->ftLastWriteTime = m_link.write_time;
            data->nFileSizeLow = m_link.file_size;
            const std::size_t slash = path.rfind(u'\\');
            CopyToBuffer(slash == std::u16string::npos ? path : path.substr(slash + 1),
                         data->cFileName, MAX_PATH);
        }
    }
    CopyToBuffer(path, file, size);
    return path.empty() ? S_FALSE : S_OK;
}

// The caller receives its own copy and frees it with CoTaskMemFree. A link without a list gives
// S_FALSE and a null pointer.
HRESULT ShellLink::GetIDList(PIDLIST_ABSOLUTE* pidl) {
    if (!pidl)
        return E_POINTER;
    *pidl = nullptr;
    if (m_link.id_list.empty())
        return S_FALSE;
    void* copy = CoTaskMemAlloc(m_link.id_list.size());
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, m_link.id_list.data(), m_link.id_list.size());
    *pidl = static_cast<PIDLIST_ABSOLUTE>(copy);
    return S_OK;
}

HRESULT ShellLink::SetIDList(PCIDLIST_ABSOLUTE pidl) {
    if (!pidl)
        return E_INVALIDARG;
    const UINT size = ILGetSize(pidl);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pidl);
    std::vector<std::uint8_t> list(bytes, bytes + size);
    const std::optional<std::u16string> path = PathFromIdList(list);
    // An item outside the file system has no path and leaves the target empty. SetTarget has to
    // come before the list is stored, because it passes m_link to DescribeTarget, and the caller's
    // list must be what remains.
    SetTarget(path ? NormaliseTargetPath(*path) : std::u16string());
    m_link.id_list = std::move(list);  // the list as given, also for non-file items
    return S_OK;
}

// Shared by the text setters. The length is checked before the field is touched, so a refused text
// leaves the old value and the dirty flag alone: 65535 characters pass, 65536 do not.
HRESULT ShellLink::SetString(std::u16string& field, LPCWSTR text) {
    if (!text)
        return E_INVALIDARG;
    std::u16string value(text);
    if (value.size() > kMaxStringLength)
        return E_INVALIDARG;
    field = std::move(value);
    m_dirty = true;
    return S_OK;
}

HRESULT ShellLink::GetDescription(LPWSTR name, int size) {
    return CopyToBuffer(m_link.description, name, size);
}
HRESULT ShellLink::SetDescription(LPCWSTR name) {
    return SetString(m_link.description, name);
}
HRESULT ShellLink::GetWorkingDirectory(LPWSTR dir, int size) {
    return CopyToBuffer(m_link.working_directory, dir, size);
}
HRESULT ShellLink::SetWorkingDirectory(LPCWSTR dir) {
    return SetString(m_link.working_directory, dir);
}
HRESULT ShellLink::GetArguments(LPWSTR args, int size) {
    return CopyToBuffer(m_link.arguments, args, size);
}
HRESULT ShellLink::SetArguments(LPCWSTR args) {
    return SetString(m_link.arguments, args);
}

HRESULT ShellLink::GetHotkey(WORD* hotkey) {
    if (!hotkey)
        return E_POINTER;
    *hotkey = m_link.hotkey;
    return S_OK;
}
HRESULT ShellLink::SetHotkey(WORD hotkey) {
    m_link.hotkey = hotkey;
    m_dirty = true;
    return S_OK;
}
HRESULT ShellLink::GetShowCmd(int* show_cmd) {
    if (!show_cmd)
        return E_POINTER;
    *show_cmd = m_link.show_command;
    return S_OK;
}
HRESULT ShellLink::SetShowCmd(int show_cmd) {
    m_link.show_command = show_cmd;
    m_dirty = true;
    return S_OK;
}

HRESULT ShellLink::GetIconLocation(LPWSTR icon_path, int size, int* icon) {
    if (!icon)
        return E_POINTER;
    *icon = m_link.icon_index;
    return CopyToBuffer(m_link.icon_location, icon_path, size);
}
HRESULT ShellLink::SetIconLocation(LPCWSTR icon_path, int icon) {
    // The path goes first: if it is refused, the old index stays with the old path. SetString also
    // marks the object dirty for both.
    if (HRESULT hr = SetString(m_link.icon_location, icon_path); FAILED(hr))
        return hr;
    m_link.icon_index = icon;
    return S_OK;
}

// Only remembers the base path; Save computes the relative path from it in place of the link
// file's own path, and Load forgets it.
HRESULT ShellLink::SetRelativePath(LPCWSTR path_rel, DWORD) {
    if (!path_rel)
        return E_INVALIDARG;
    m_relative_source = NormaliseTargetPath(path_rel);
    m_dirty = true;
    return S_OK;
}

HRESULT ShellLink::Resolve(HWND, DWORD flags) {
    // No window is ever shown: with or without SLR_NO_UI a target that cannot be found is
    // reported through the result alone.
    std::u16string target = m_target;
    if (target.empty() && !m_link.environment_target.empty())
        target = Expand(m_link.environment_target);
    // A link that has only an id list counts as resolved, since there is no path to test.
    if (target.empty())
        return m_link.id_list.empty() ? E_FAIL : S_OK;  // nothing in the file system to check
    if (Exists(target))
        return S_OK;
    if (flags & SLR_NOSEARCH)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // The first candidate that exists wins. SLR_NOLINKINFO turns the last argument to false.
    for (const std::u16string& candidate :
         ResolveCandidates(m_link, target, m_current_file, !(flags & SLR_NOLINKINFO))) {
        if (!Exists(candidate))
            continue;
        // This marks the object dirty; without SLR_UPDATE it stays so, and saving is up to the
        // caller.
        SetTarget(candidate);
        // A null name saves to the current file, so one must be known. A failed save becomes the
        // result of Resolve, though the new target is kept in memory.
        if ((flags & SLR_UPDATE) && !m_current_file.empty())
            return Save(nullptr, TRUE);
        return S_OK;
    }
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

HRESULT ShellLink::SetPath(LPCWSTR file) {
    if (!file)
        return E_INVALIDARG;
    SetTarget(NormaliseTargetPath(file));
    return S_OK;
}

HRESULT ShellLink::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_ShellLink;
    return S_OK;
}

HRESULT ShellLink::IsDirty() {
    return m_dirty ? S_OK : S_FALSE;
}

// Reads and parses into locals first; the members are replaced only once both have succeeded, so a
// failed load leaves the object as it was.
HRESULT ShellLink::Load(LPCOLESTR file_name, DWORD) {
    if (!file_name)
        return E_INVALIDARG;
    const std::u16string path = NormaliseTargetPath(file_name);
    std::vector<std::uint8_t> bytes;
    if (HRESULT hr = ReadWholeFile(path.c_str(), kMaxLinkFileSize, &bytes); FAILED(hr)) {
        if (hr == HRESULT_FROM_WIN32(ERROR_INVALID_DATA))
            return com::ReportError(IID_IPersistFile, u"The file is too large to be a shortcut.", 0,
                                    hr);
        return hr;
    }
    LinkParseResult parsed = ParseLinkFile(bytes);
    if (!parsed.link) {
        const std::u16string text =
            u"The file is not a valid shortcut: " + base::Utf8ToUtf16(parsed.error) + u".";
        return com::ReportError(IID_IPersistFile, text.c_str(), 0,
                                HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    }
    m_link = std::move(*parsed.link);
    std::u16string target;
    // The id list takes precedence, and the link info is used only when the list yields no path.
    // With neither, the target stays empty and GetPath and Resolve fall back to the environment
    // form.
    if (auto from_list = PathFromIdList(m_link.id_list))
        target = *from_list;
    else if (m_link.link_info)
        target = LinkInfoPath(*m_link.link_info);
    m_target = NormaliseTargetPath(target);
    m_current_file = path;
    m_relative_source.clear();
    m_dirty = false;
    return S_OK;
}

// A null name means the current file, and without one the call is refused. The relative path is
// worked out anew on each save, as it depends on both the target and the base.
HRESULT ShellLink::Save(LPCOLESTR file_name, BOOL remember) {
    std::u16string path = file_name ? NormaliseTargetPath(file_name) : m_current_file;
    if (path.empty())
        return E_INVALIDARG;
    const std::u16string& source = m_relative_source.empty() ? path : m_relative_source;
    m_link.relative_path =
        m_target.empty() ? std::u16string() : RelativeTargetPath(source, m_target);
    const std::vector<std::uint8_t> bytes = WriteLinkFile(m_link);
    if (HRESULT hr = WriteWholeFile(path.c_str(), bytes); FAILED(hr))
        return hr;
    // Saving a copy under another name with remember false keeps the current file and the dirty
    // flag, since the object's own file has not been written.
    if (remember || !file_name) {
        m_current_file = path;
        m_dirty = false;
    }
    return S_OK;
}

// Save keeps no file open and enters no waiting state, so there is nothing to finish.
HRESULT ShellLink::SaveCompleted(LPCOLESTR) {
    return S_OK;
}

// Before any file is known the caller gets the default pattern and S_FALSE, which tells it apart
// from a real path.
HRESULT ShellLink::GetCurFile(LPOLESTR* file_name) {
    if (!file_name)
        return E_POINTER;
    *file_name = nullptr;
    if (m_current_file.empty()) {
        const HRESULT hr = TaskAllocString(u"*.lnk", file_name);
        return FAILED(hr) ? hr : S_FALSE;
    }
    return TaskAllocString(m_current_file, file_name);
}

// Load reports its error texts under IID_IPersistFile, so that is the interface answered with
// S_OK.
HRESULT ShellLink::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == IID_IPersistFile ? S_OK : S_FALSE;
}

}  // namespace shell
