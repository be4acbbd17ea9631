/*
 * Holds one Internet shortcut in memory as a COM object: the parsed file in m_file and its address
 * in m_url. Load fills both, SetURL and GetURL work on m_url alone, and Save puts m_url back into
 * m_file before writing, so the file's other entries survive an edit. InvokeCommand passes the
 * address to OpenUrl. m_dirty tells whether the address was set since the last load or remembered
 * save.
 */
#include "internet_shortcut_object.h"

#include "base/text.h"
#include "file_bytes.h"
#include "link_target.h"

namespace shell {
namespace {

bool HasScheme(std::u16string_view url) {
    const std::size_t colon = url.find(u':');
    if (colon == std::u16string_view::npos || colon < 2)
        return false;  // "C:" is a drive, not a scheme
    for (std::size_t i = 0; i < colon; ++i) {
        const char16_t c = url[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter &&
            !(i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return true;
}

}  // namespace

// Defined in url_opener.cpp.
bool OpenUrl(const std::u16string& url);

HRESULT InternetShortcut::QueryInterface(REFIID iid, void** object) {
    // The base is given IPersistFile but not its parent IPersist, so the parent is answered here,
    // by way of IPersistFile.
    if (object && iid == IID_IPersist) {
        *object = static_cast<IPersist*>(static_cast<IPersistFile*>(this));
        AddRef();
        return S_OK;
    }
    return Object::QueryInterface(iid, object);
}

HRESULT InternetShortcut::SetURL(LPCWSTR url, DWORD flags) {
    std::u16string value = url ? std::u16string(url) : std::u16string();
    while (!value.empty() && (value.front() == u' ' || value.front() == u'\t'))
        value.erase(value.begin());
    while (!value.empty() && (value.back() == u' ' || value.back() == u'\t'))
        value.pop_back();
    if (value.find_first_of(u"\r\n") != std::u16string::npos)
        return E_INVALIDARG;  // would break the file's lines
    if (!value.empty() && !HasScheme(value) &&
        (flags & (IURL_SETURL_FL_GUESS_PROTOCOL | IURL_SETURL_FL_USE_DEFAULT_PROTOCOL)))
        value = u"http://" + value;
    m_url = value;
    m_dirty = true;
    return S_OK;
}

HRESULT InternetShortcut::GetURL(LPWSTR* url) {
    if (!url)
        return E_POINTER;
    *url = nullptr;
    // The out pointer is already null here, so S_FALSE comes with no string to free.
    if (m_url.empty())
        return S_FALSE;
    return TaskAllocString(m_url, url);
}

HRESULT InternetShortcut::InvokeCommand(PURLINVOKECOMMANDINFOW info) {
    if (!info || info->dwcbSize < sizeof(URLINVOKECOMMANDINFOW))
        return E_INVALIDARG;
    // The verb counts only without the default-verb flag; then a null verb or "open" in any case
    // passes.
    if (!(info->dwFlags & IURL_INVOKECOMMAND_FL_USE_DEFAULT_VERB) && info->pcszVerb &&
        !base::EqualsNoCase(info->pcszVerb, u"open"))
        return E_INVALIDARG;
    if (m_url.empty())
        return S_FALSE;
    return OpenUrl(m_url) ? S_OK : E_FAIL;
}

HRESULT InternetShortcut::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_InternetShortcut;
    return S_OK;
}

HRESULT InternetShortcut::IsDirty() {
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT InternetShortcut::Load(LPCOLESTR file_name, DWORD) {
    if (!file_name)
        return E_INVALIDARG;
    const std::u16string path = NormaliseTargetPath(file_name);
    std::vector<std::uint8_t> bytes;
    if (HRESULT hr = ReadWholeFile(path.c_str(), kMaxUrlFileSize, &bytes); FAILED(hr)) {
        if (hr == HRESULT_FROM_WIN32(ERROR_INVALID_DATA))
            return com::ReportError(IID_IPersistFile,
                                    u"The file is too large to be an Internet shortcut.", 0, hr);
        return hr;
    }
    // Parsed into a local first: a failed load returns before any member changes, so the previous
    // shortcut stays in place.
    UrlParseResult parsed = ParseUrlFile(bytes);
    if (!parsed.file) {
        const std::u16string text =
            u"The file is not a valid Internet shortcut: " + base::Utf8ToUtf16(parsed.error) + u".";
        return com::ReportError(IID_IPersistFile, text.c_str(), 0,
                                HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    }
    m_file = std::move(*parsed.file);
    m_url = UrlOf(m_file);
    m_current_file = path;
    m_dirty = false;
    return S_OK;
}

HRESULT InternetShortcut::Save(LPCOLESTR file_name, BOOL remember) {
    const std::u16string path = file_name ? NormaliseTargetPath(file_name) : m_current_file;
    if (path.empty())
        return E_INVALIDARG;
    SetUrlOf(m_file, m_url);
    if (HRESULT hr = WriteWholeFile(path.c_str(), WriteUrlFile(m_file)); FAILED(hr))
        return hr;
    // Saving a copy under another name with remember false leaves the current file and the dirty
    // flag as they were.
    if (remember || !file_name) {
        m_current_file = path;
        m_dirty = false;
    }
    return S_OK;
}

// Save leaves nothing pending, so there is nothing to finish here.
HRESULT InternetShortcut::SaveCompleted(LPCOLESTR) {
    return S_OK;
}

HRESULT InternetShortcut::GetCurFile(LPOLESTR* file_name) {
    if (!file_name)
        return E_POINTER;
    *file_name = nullptr;
    // Without a file the caller gets a name pattern, and S_FALSE tells it from a real path.
    if (m_current_file.empty()) {
        const HRESULT hr = TaskAllocString(u"*.url", file_name);
        return FAILED(hr) ? hr : S_FALSE;
    }
    return TaskAllocString(m_current_file, file_name);
}

// Load reports its error texts under this interface id.
HRESULT InternetShortcut::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == IID_IPersistFile ? S_OK : S_FALSE;
}

}  // namespace shell
