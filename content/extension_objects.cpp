/*
 * Brings a COM extension object to a palette and shuts it down again. A request goes first to the
 * component cache of the frame's registry object; on a miss the server's path is looked up, a host
 * plug-in is loaded, and the object is created, initialised, cached, listed by the frame and, if
 * asked, started. A module-wide list pairs each initialised object with one browser reference.
 * Shutdown uses it to give those references back, so it must run while the frame's list still
 * holds the objects.
 */
#include "content/extension_objects.h"

#include <algorithm>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "com/activation.h"
#include "com/error_info.h"
#include "content/content_browser.h"
#include "content/content_view.h"
#include "content/registry_info.h"
#include "framework/app.h"
#include "framework/wait_cursor.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/palette_view.h"
#include "vrelion/ap_document.h"
#include "vrelion/ed_functions.h"
#include "vrelion/rx_dynamic_linker.h"

namespace {

// Help-context flags of an extension's error object.
constexpr DWORD kShowMessageBox = 1;
constexpr DWORD kPrintOnCommandLine = 2;
constexpr DWORD kShowInStatusArea = 4;

// The browser references taken on behalf of initialised extension objects, given back when
// the objects are shut down.
std::vector<std::pair<IUnknown*, IVrCtContentBrowser*>>& BrowserReferences() {
    // The object pointer is only a key and holds no reference; the browser pointer stands for one
    // counted reference.
    static std::vector<std::pair<IUnknown*, IVrCtContentBrowser*>> references;
    return references;
}

int MessageBoxOf(CVrCtContentFrame* frame, const std::u16string& text, UINT type) {
    // A frame whose window is not created yet or is already destroyed cannot own a box, so the
    // application's box is used.
    if (frame && ::IsWindow(frame->GetSafeHwnd()))
        return frame->MessageBox(text.c_str(), nullptr, type);
    return AfxMessageBox(text.c_str(), type);
}

// A server module that is a host plug-in (its file extension is string 61219) is loaded by the
// host before the object is created. E_FAIL while the current drawing is locked for writing
// or when the host cannot load it.
HRESULT LoadHostPlugIn(CVrCtContentFrame* frame, const std::u16string& server, bool report,
                       std::vector<CString>* loaded_modules);

CString ResourceString(UINT id) {
    CString text;
    if (HINSTANCE resources = contora::Pointers().resources)
        text.LoadString(resources, id);
    else
        text.LoadString(id);
    return text;
}

// Whether view's item list sits in the palette pane of its pane group.
bool ListIsInPalettePane(VrCtContentView* view) {
    if (!view || !view->GetList() || !::IsWindow(view->GetList()->GetSafeHwnd()))
        return false;
    CWnd* parent = view->GetList()->GetParent();
    return parent && parent->IsKindOf(CONTORA_RUNTIME_CLASS(CVrCtPaletteView));
}

// The description and help context of the extension's error object, when it has one with a
// description.
bool TakeErrorObject(IUnknown* extension, std::u16string* description, DWORD* help_context) {
    if (!extension)
        return false;
    ISupportErrorInfo* support = nullptr;
    if (FAILED(extension->QueryInterface(IID_PPV_ARGS(&support))))
        return false;
    // Only the answer to the query matters: for an object without ISupportErrorInfo the thread's
    // error object is left unread, as it may stem from some other call.
    support->Release();
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so a second report of the
    // same failure would find none.
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return false;
    BSTR text = nullptr;
    const bool described = SUCCEEDED(info->GetDescription(&text)) && text && *text;
    if (described) {
        description->assign(text, SysStringLen(text));
        if (FAILED(info->GetHelpContext(help_context)))
            *help_context = 0;
    }
    SysFreeString(text);
    info->Release();
    return described;
}

HRESULT LoadHostPlugIn(CVrCtContentFrame* frame, const std::u16string& server, bool report,
                       std::vector<CString>* loaded_modules) {
    const CString suffix = ResourceString(content::kHostPlugInExtensionText);
    const std::u16string_view extension(suffix.GetString());
    // The length test comes first because the subtraction below is unsigned and would wrap for a
    // path shorter than the extension. A server that is not a host plug-in counts as success with
    // nothing to load.
    if (extension.empty() || server.size() < extension.size() ||
        !base::EqualsNoCase(std::u16string_view(server).substr(server.size() - extension.size()),
                            extension))
        return S_OK;
    // This refusal shows no box, even with report set; the caller only sees E_FAIL.
    if (VrApDocManager* documents = vrDocManagerPtr()) {
        VrApDocument* current = documents->curDocument();
        // Any write lock counts, the calling context's own included: no module is loaded then.
        if (current && current->lockMode(true) == VrAp::kWrite)
            return E_FAIL;
    }
    VrRxDynamicLinker* linker = vrrxDynamicLinker();
    // Clearing the last error keeps an older code out of the box. If the loader sets none, the
    // code stays 0, which HRESULT_FROM_WIN32 would turn into S_OK, so E_FAIL is shown instead.
    SetLastError(ERROR_SUCCESS);
    if (!linker || !linker->loadModule(server.c_str(), false)) {
        const DWORD code = GetLastError();
        if (report)
            content::ShowSystemError(frame, code ? HRESULT_FROM_WIN32(code) : E_FAIL, server);
        return E_FAIL;
    }
    // Recorded as soon as the module is loaded, so the path stays in the list even if creating the
    // object fails afterwards.
    if (loaded_modules)
        loaded_modules->push_back(CString(server.c_str()));
    return S_OK;
}

}  // namespace

namespace content {

void ShowSystemError(CVrCtContentFrame* frame, HRESULT code, const std::u16string& context) {
    std::u16string text = base::SystemMessageText(static_cast<DWORD>(code));
    if (!context.empty())
        text += u"[" + context + u"]";
    MessageBoxOf(frame, text, MB_OK | MB_ICONINFORMATION);
}

void ReportExtensionFailure(CVrCtContentFrame* frame, VrCtContentView* view, HRESULT hr,
                            IUnknown* extension) {
    if (SUCCEEDED(hr) || hr == E_NOTIMPL)
        return;
    std::u16string description;
    DWORD flags = 0;
    if (!TakeErrorObject(extension, &description, &flags)) {
        ShowSystemError(frame, hr, std::u16string());
        return;
    }
    bool shown = false;
    if (flags & kPrintOnCommandLine) {
        vrutPrintf(u"\n%s\n", description.c_str());
        shown = true;
    }
    // With flags 4 and the list outside the palette pane nothing is shown here, so the box below
    // appears; with 6 the command line has already shown the text and no box follows.
    if ((flags & kShowInStatusArea) && frame && ListIsInPalettePane(view)) {
        frame->ShowExtensionFailure(CString(description.c_str()));
        shown = true;
    }
    if ((flags & kShowMessageBox) || !shown)
        MessageBoxOf(frame, description, MB_OK | MB_ICONEXCLAMATION);
}

HRESULT GetExtension(CVrCtContentFrame* frame, REFCLSID clsid, bool started, bool report,
                     IVrCtContentView** extension, std::vector<CString>* loaded_modules) {
    if (!extension)
        return E_POINTER;
    *extension = nullptr;
    // A non-null cache also proves that frame is not null, which the later uses of frame rely on.
    VrCtRegistryInfo* cache = frame ? frame->State() : nullptr;
    IVrCtContentBrowser* browser = PublishedBrowser();
    if (!cache || !browser)
        return E_FAIL;
    VrCtContentView* view = frame->CurrentView();

    IUnknown* cached = nullptr;
    bool already_started = false;
    cache->GetCachedObject(clsid, &cached, &already_started);
    IVrCtContentView* object = nullptr;
    if (cached) {
        // The cache holds the IVrCtContentView pointer itself.
        object = static_cast<IVrCtContentView*>(cached);
    } else {
        // The wait cursor lasts to the end of this branch: it covers loading, creation and
        // Initialize, but not Start.
        CWaitCursor wait;
        std::u16string server;
        if (!cache->GetServerPathOfClass(clsid, &server)) {
            if (report)
                MessageBoxOf(frame, ResourceString(kExtensionNotRegisteredText).str(),
                             MB_OK | MB_ICONEXCLAMATION);
            return E_FAIL;
        }
        if (const HRESULT loaded = LoadHostPlugIn(frame, server, report, loaded_modules);
            FAILED(loaded))
            return loaded;
        HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVrCtContentView,
                                      reinterpret_cast<void**>(&object));
        if (FAILED(hr)) {
            if (report)
                ShowSystemError(frame, hr, server);
            return hr;
        }
        VARIANT browser_value;
        VariantInit(&browser_value);
        // The variant lends the browser pointer without adding a reference and is not cleared, so
        // an extension that keeps the browser must add its own.
        browser_value.vt = VT_UNKNOWN;
        browser_value.punkVal = browser;
        VARIANT reserved;
        VariantInit(&reserved);
        hr = object->Initialize(browser_value, reserved);
        if (FAILED(hr)) {
            // Reported before the release below, since the report still queries the object for its
            // error support.
            if (report)
                ReportExtensionFailure(frame, view, hr, object);
            object->Release();
            return hr;
        }
        browser->AddRef();
        BrowserReferences().emplace_back(object, browser);
        cache->RememberObject(clsid, object);
        frame->RegisterExtensionObject(object);
        // The frame's list keeps the object from here on.
        object->Release();
    }

    // A fresh object counts as not started. Requests for one class with started false, true, true
    // therefore create it, start it once, and then just return it.
    if (started && !already_started) {
        // Marked before the call, so a Start that fails is not tried again: this request returns
        // the failure and no object, the next one gets the cached object with S_OK.
        cache->MarkStarted(object);
        const HRESULT hr = object->Start();
        if (FAILED(hr) && hr != E_NOTIMPL) {
            if (report)
                ReportExtensionFailure(frame, view, hr, object);
            return hr;
        }
    }
    *extension = object;
    return S_OK;
}

void UninitializeExtensionObjects(const std::vector<IUnknown*>& objects) {
    auto& references = BrowserReferences();
    for (IUnknown* object : objects) {
        IVrCtContentView* view = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_PPV_ARGS(&view)))) {
            view->Uninitialize();
            view->Release();
        }
        // Matched by plain pointer value, so the listed pointer must be the one GetExtension
        // registered, not another interface of the same object.
        const auto given =
            std::find_if(references.begin(), references.end(),
                         [object](const auto& entry) { return entry.first == object; });
        if (given != references.end()) {
            IVrCtContentBrowser* browser = given->second;
            references.erase(given);
            browser->Release();
        }
    }
}

}  // namespace content
