/*
 * Implements the browser object that drives the palette for its callers. A typical call makes the
 * palette's resources current, fetches the frame's present view, checks and converts its VARIANT
 * arguments, acts on the view or one of its controls and answers an HRESULT. The view is fetched
 * anew because the frame can change it between calls. Handles and item data travel as 64-bit
 * integers, other numbers as 32-bit ones. One browser at a time is published through a counted
 * module-wide pointer.
 */
#include "content/content_browser.h"

#include "base/error.h"
#include "com/error_info.h"
#include "content/content_view.h"
#include "framework/edit.h"
#include "framework/module_state.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/preview.h"
#include "palette/status_bar.h"
#include "palette/tree_ctrl.h"

namespace {

// The list styles SetMultipleSelection clears, and the single-selection style.
constexpr DWORD kClearedListStyles = 0xfc00;
constexpr DWORD kSingleSelection = 0x0004;

// Owns one reference while it is not null; PublishBrowser is the one place that changes it.
IVrCtContentBrowser* g_published = nullptr;

// The module's resources current for one call: resource strings, bitmaps and templates that
// a browser method loads come from the palette's resource module, whoever called it.
class ModuleResources {
public:
    ModuleResources() {
        // Without a known resource module the optional stays empty and the caller's resources
        // remain current.
        if (HINSTANCE resources = contora::Pointers().resources)
            m_override.emplace(resources);
    }

private:
    // Ends with the enclosing object, so the previous resource module comes back on every return
    // path of a method.
    std::optional<CTemporaryResourceOverride> m_override;
};

// A failed list or window operation: the thread's last error as an HRESULT. A failure that
// left no error code answers E_FAIL, so that a failure never reads as success.
HRESULT LastErrorResult() {
    // For example, ERROR_ACCESS_DENIED (5) becomes 0x80070005. Callers set the last error to
    // ERROR_SUCCESS before the operation, otherwise a stale code from earlier work would be
    // reported here.
    const DWORD code = GetLastError();
    return code ? HRESULT_FROM_WIN32(code) : E_FAIL;
}

// The value of a VARIANT converted to type; the conversion's failure code when it cannot be.
HRESULT Convert(const VARIANT& value, VARTYPE type, VARIANT* converted) {
    // VariantChangeType clears its destination first, so an uninitialised VARIANT must not reach
    // it. The source stays unchanged, and the types asked for here own no memory, so no caller
    // needs VariantClear.
    VariantInit(converted);
    return VariantChangeType(converted, &value, 0, type);
}

// Accepts whatever VariantChangeType can turn into 32 bits: the string "12" gives 12, while a
// 64-bit 4294967296 fails with an overflow code. On failure the result keeps its old value.
HRESULT ToLong(const VARIANT& value, LONG* result) {
    VARIANT converted;
    const HRESULT hr = Convert(value, VT_I4, &converted);
    if (SUCCEEDED(hr))
        *result = converted.lVal;
    return hr;
}

// The 64-bit form, for handles, addresses and callback parameters, which may not fit in a LONG.
HRESULT ToLongLong(const VARIANT& value, LONGLONG* result) {
    VARIANT converted;
    const HRESULT hr = Convert(value, VT_I8, &converted);
    if (SUCCEEDED(hr))
        *result = converted.llVal;
    return hr;
}

HRESULT ToBool(const VARIANT& value, bool* result) {
    VARIANT converted;
    const HRESULT hr = Convert(value, VT_BOOL, &converted);
    // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE.
    if (SUCCEEDED(hr))
        *result = converted.boolVal != VARIANT_FALSE;
    return hr;
}

// Treats the VARIANT as pure output: its former content is overwritten without being freed, so it
// must not own a string or an object on entry.
void SetLong(VARIANT* out, LONG value) {
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
}

void SetLongLong(VARIANT* out, LONGLONG value) {
    VariantInit(out);
    out->vt = VT_I8;
    out->llVal = value;
}

// Goes through an unsigned integer so that a 32-bit handle with its top bit set is widened with
// zeros and not with its sign.
LONGLONG HandleValue(const void* handle) {
    return static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(handle));
}

bool IsEmpty(LPCOLESTR text) {
    return !text || !*text;
}

// A wrapper object can exist before its window is created or after it is destroyed, so a non-null
// pointer alone is not enough.
bool HasWindow(const CWnd* window) {
    return window && ::IsWindow(window->GetSafeHwnd());
}

}  // namespace

namespace content {

// The new browser gains its reference before the old one loses its own; publishing the same object
// again therefore cannot delete it in between. Null withdraws the current browser.
void PublishBrowser(IVrCtContentBrowser* browser) {
    if (browser)
        browser->AddRef();
    // The pointer is replaced before the release, so code run by the old object's destruction no
    // longer finds it published.
    IVrCtContentBrowser* previous = g_published;
    g_published = browser;
    if (previous)
        previous->Release();
}

// The pointer is lent without AddRef; a caller that keeps it beyond the publication must take its
// own reference.
IVrCtContentBrowser* PublishedBrowser() {
    return g_published;
}

// Puts the string into the thread's error object for the caller to fetch with GetErrorInfo. The
// answer is DISP_E_EXCEPTION even when that object could not be made, so the failure itself is
// never lost.
HRESULT FailWithErrorInfo(UINT string_id) {
    CString description;
    if (HINSTANCE resources = contora::Pointers().resources)
        description.LoadString(resources, string_id);
    else
        description.LoadString(string_id);
    ICreateErrorInfo* creator = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&creator))) {
        creator->SetDescription(const_cast<LPOLESTR>(description.GetString()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(creator->QueryInterface(IID_PPV_ARGS(&info)))) {
            SetErrorInfo(0, info);
            // SetErrorInfo keeps its own reference, so both local ones are given back here.
            info->Release();
        }
        creator->Release();
    }
    return DISP_E_EXCEPTION;
}

}  // namespace content

// The object deletes itself in Release, so it has to live on the heap and be let go with Release,
// never with delete.
VrCtContentBrowser* VrCtContentBrowser::Create(CVrCtContentFrame* frame) {
    return new VrCtContentBrowser(frame);
}

VrCtContentBrowser::VrCtContentBrowser(CVrCtContentFrame* frame) {
    SetFrame(frame);
}

VrCtContentBrowser::~VrCtContentBrowser() = default;

// Neither pointer is counted, so the frame must outlive its use here or be replaced by
// SetFrame(nullptr), which also drops the view.
void VrCtContentBrowser::SetFrame(CVrCtContentFrame* frame) {
    m_frame = frame;
    m_view = frame ? frame->CurrentView() : nullptr;
}

// A non-null answer also proves that m_frame is set, which callers rely on when they use the frame
// without a further check.
VrCtContentView* VrCtContentBrowser::RefreshView() {
    m_view = m_frame ? m_frame->CurrentView() : nullptr;
    return m_view;
}

HRESULT VrCtContentBrowser::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The output is already null here, as COM expects of a refused interface.
    if (iid != IID_IUnknown && iid != IID_IVrCtContentBrowser)
        return E_NOINTERFACE;
    *object = static_cast<IVrCtContentBrowser*>(this);
    AddRef();
    return S_OK;
}

ULONG VrCtContentBrowser::AddRef() {
    return ++m_references;
}

ULONG VrCtContentBrowser::Release() {
    // The count is copied because the member no longer exists once the object has deleted itself.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT VrCtContentBrowser::AddPaletteItem(LPCOLESTR name, VARIANT image, LONGLONG data,
                                           VARIANT* index) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    if (IsEmpty(name) || !index)
        return E_INVALIDARG;
    LONG image_index = 0;
    if (const HRESULT hr = ToLong(image, &image_index); FAILED(hr))
        return hr;
    // The view adds nothing for a negative image and still answers position 0; storing the
    // data there would overwrite the first item's data, so such a call fails here.
    if (image_index < 0)
        return E_INVALIDARG;
    CVrCtListCtrl* list = view->GetList();
    if (!HasWindow(list))
        return E_FAIL;
    const int count_before = list->GetItemCount();
    // Clears the code so that LastErrorResult sees only what this insertion leaves.
    SetLastError(ERROR_SUCCESS);
    const int position = view->AddPaletteItem(name, image_index);
    // Success is judged by the item count, since the returned position can be 0 for a failure as
    // well as for a first item.
    if (list->GetItemCount() != count_before + 1)
        return LastErrorResult();
    if (!list->SetItemData(position, static_cast<DWORD_PTR>(data)))
        return LastErrorResult();
    SetLong(index, position);
    return S_OK;
}

HRESULT VrCtContentBrowser::AddNavigatorNode(VARIANT parent, ULONG position, LPCOLESTR text,
                                             VARIANT image, VARIANT selected_image,
                                             VARIANT children, VARIANT* node) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    // The position is unsigned, so one upper bound suffices; kInsertSorted itself is still
    // accepted.
    if (IsEmpty(text) || position > VrCtContentView::kInsertSorted || !node)
        return E_INVALIDARG;
    LONGLONG parent_handle = 0;
    LONG image_index = 0;
    LONG selected_index = 0;
    if (const HRESULT hr = ToLongLong(parent, &parent_handle); FAILED(hr))
        return hr;
    if (const HRESULT hr = ToLong(image, &image_index); FAILED(hr))
        return hr;
    if (const HRESULT hr = ToLong(selected_image, &selected_index); FAILED(hr))
        return hr;
    // The expand button is asked for by the first 32 bits of the value, whatever its type.
    const bool has_children = children.lVal == 1;
    HTREEITEM added = nullptr;
    if (!view->AddNavigatorNode(
            reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(parent_handle)),
            static_cast<int>(position), text, image_index, selected_index, has_children, &added))
        return E_FAIL;
    SetLongLong(node, HandleValue(added));
    return S_OK;
}

HRESULT VrCtContentBrowser::GetFrameWindow(VARIANT* window) {
    ModuleResources resources;
    if (!window)
        return E_INVALIDARG;
    // A missing frame is not an error here: the caller gets S_OK and handle 0.
    SetLongLong(window, m_frame ? HandleValue(m_frame->GetSafeHwnd()) : 0);
    return S_OK;
}

HRESULT VrCtContentBrowser::SetDescription(LPCOLESTR text) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    // A missing description window is passed over and the call still succeeds; null text empties
    // the field.
    if (CEdit* description = view->GetDescription(); HasWindow(description))
        description->SetWindowText(text ? text : u"");
    return S_OK;
}

HRESULT VrCtContentBrowser::SetPaletteImageList(VARIANT image_list, VARIANT large) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    LONGLONG handle = 0;
    bool is_large = false;
    if (const HRESULT hr = ToLongLong(image_list, &handle); FAILED(hr))
        return hr;
    if (const HRESULT hr = ToBool(large, &is_large); FAILED(hr))
        return hr;
    CImageList* list =
        CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(static_cast<std::uintptr_t>(handle)));
    return view->SetPaletteImageList(list, is_large) ? S_OK : E_FAIL;
}

HRESULT VrCtContentBrowser::MergeImageList(VARIANT image_list, VARIANT* first) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    if (!first)
        return E_INVALIDARG;
    LONGLONG handle = 0;
    if (const HRESULT hr = ToLongLong(image_list, &handle); FAILED(hr))
        return hr;
    CImageList* list =
        CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(static_cast<std::uintptr_t>(handle)));
    int first_index = 0;
    SetLastError(ERROR_SUCCESS);
    if (!view->MergeImageList(list, &first_index))
        return LastErrorResult();
    SetLong(first, first_index);
    return S_OK;
}

HRESULT VrCtContentBrowser::SetMultipleSelection(VARIANT allow) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    bool allowed = false;
    if (const HRESULT hr = ToBool(allow, &allowed); FAILED(hr))
        return hr;
    CVrCtListCtrl* list = view->GetList();
    if (!HasWindow(list))
        return E_FAIL;
    // The first argument lists styles to remove, the second those to add. Allowing multiple
    // selection therefore removes the single-selection bit, and forbidding it adds that bit; the
    // other cleared styles go in both cases.
    list->ModifyStyle(kClearedListStyles | (allowed ? kSingleSelection : 0),
                      allowed ? 0 : kSingleSelection);
    return S_OK;
}

HRESULT VrCtContentBrowser::InsertPaletteColumn(VARIANT column, LPCOLESTR heading, ULONG format) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    LONG index = 0;
    if (const HRESULT hr = ToLong(column, &index); FAILED(hr))
        return hr;
    // Column 0 is refused, so extensions can only add columns after the first. Formats 0 to 2 are
    // left, right and centre alignment.
    if (index < 1 || format > LVCFMT_CENTER)
        return E_INVALIDARG;
    CVrCtListCtrl* list = view->GetList();
    if (!HasWindow(list))
        return E_FAIL;
    SetLastError(ERROR_SUCCESS);
    if (list->InsertColumn(index, heading ? heading : u"", static_cast<int>(format)) < 0)
        return LastErrorResult();
    return S_OK;
}

HRESULT VrCtContentBrowser::ClearPalette() {
    // With no view there is nothing to clear, which counts as success.
    if (m_view)
        m_view->ClearPalette();
    return S_OK;
}

HRESULT VrCtContentBrowser::GetSelectedNodePath(BSTR* path) {
    LONG tab = 0;
    // Besides giving the tab, this call refreshes m_view and fails when there is none, so m_view
    // can be used below without a check.
    if (const HRESULT hr = GetCurrentViewIndex(&tab); FAILED(hr))
        return hr;
    if (!path)
        return E_INVALIDARG;
    *path = nullptr;
    CString text;
    CVrCtTreeCtrl* tree = m_view->GetTree();
    if (HasWindow(tree)) {
        if (HTREEITEM node = tree->GetSelectedItem()) {
            CString parent_part;
            if (HTREEITEM parent = tree->GetParentItem(node)) {
                // The open-drawings tab names a drawing's nodes by the document's full path.
                if (tab == VrCtContentView::kOpenDrawingsTab)
                    m_view->GetNodePath(parent, parent_part);
                else
                    parent_part = tree->GetItemText(parent);
            }
            // A node "Blocks" under "Plan" gives "Plan\Blocks"; a root node has no parent part and
            // gives "\Blocks". Without a selection the text stays empty and is still returned with
            // S_OK.
            text = parent_part + u"\\" + tree->GetItemText(node);
        }
    }
    *path = SysAllocString(text.GetString());
    return *path ? S_OK : E_OUTOFMEMORY;
}

HRESULT VrCtContentBrowser::GetCurrentViewIndex(LONG* index) {
    ModuleResources resources;
    if (!index)
        return E_INVALIDARG;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    *index = view->GetTabIndex();
    return S_OK;
}

HRESULT VrCtContentBrowser::SetPaletteItemText(VARIANT item, VARIANT sub_item, LPCOLESTR text) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    LONG item_index = 0;
    LONG sub_index = 0;
    if (const HRESULT hr = ToLong(item, &item_index); FAILED(hr))
        return hr;
    if (const HRESULT hr = ToLong(sub_item, &sub_index); FAILED(hr))
        return hr;
    // Sub-item 0 is the item's own text, which cannot be changed through this call.
    if (item_index < 0 || sub_index < 1)
        return E_INVALIDARG;
    SetLastError(ERROR_SUCCESS);
    if (!view->SetPaletteItemText(item_index, sub_index, text ? text : u""))
        return LastErrorResult();
    return S_OK;
}

HRESULT VrCtContentBrowser::SortPaletteItems(VARIANT compare, VARIANT parameter) {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    LONGLONG address = 0;
    LONGLONG value = 0;
    if (const HRESULT hr = ToLongLong(compare, &address); FAILED(hr))
        return hr;
    if (const HRESULT hr = ToLongLong(parameter, &value); FAILED(hr))
        return hr;
    // A null address would be called by the sort.
    if (address == 0)
        return E_INVALIDARG;
    CVrCtListCtrl* list = view->GetList();
    if (!HasWindow(list))
        return E_FAIL;
    // The address must be that of a function in this process with the list control's compare
    // signature; the second value is handed to it unchanged.
    auto* function = reinterpret_cast<PFNLVCOMPARE>(static_cast<std::uintptr_t>(address));
    SetLastError(ERROR_SUCCESS);
    if (!list->SortItems(function, static_cast<DWORD_PTR>(value)))
        return LastErrorResult();
    return S_OK;
}

HRESULT VrCtContentBrowser::SelectRememberedItem() {
    ModuleResources resources;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    return view->SelectRememberedItem() ? S_OK : E_FAIL;
}

HRESULT VrCtContentBrowser::GetStatusBarWindow(VARIANT* window) {
    ModuleResources resources;
    if (!window)
        return E_INVALIDARG;
    if (!m_frame)
        return E_FAIL;
    CCtStatusBar* bar = m_frame->StatusBar();
    // Here a missing window gives E_POINTER, which tells it apart from a missing frame.
    if (!HasWindow(bar))
        return E_POINTER;
    SetLongLong(window, HandleValue(bar->GetSafeHwnd()));
    return S_OK;
}

HRESULT VrCtContentBrowser::GetPaneSize(ULONG pane, VARIANT* width, VARIANT* height) {
    ModuleResources resources;
    if (pane > 2 || !width || !height)
        return E_INVALIDARG;
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    CWnd* window = nullptr;
    if (pane == 0)
        window = view->GetPreview();
    else if (pane == 1)
        window = view->GetDescription();
    else
        window = view->GetTree();
    if (!HasWindow(window))
        return E_FAIL;
    // A client rectangle starts at 0,0, so its width and height are the pane's usable size without
    // borders.
    CRect client;
    window->GetClientRect(&client);
    SetLong(width, client.Width());
    SetLong(height, client.Height());
    return S_OK;
}

HRESULT VrCtContentBrowser::SetPaletteViewMode(LONG mode) {
    ModuleResources resources;
    if (mode < VrCtContentView::kLargeIcons || mode > VrCtContentView::kDetails)
        return E_INVALIDARG;
    if (!RefreshView())
        return E_FAIL;
    // The mode is an offset from the first command, so the view modes and the frame's commands
    // must keep the same consecutive order.
    const UINT command = CVrCtContentFrame::kFirstViewModeCommand + static_cast<UINT>(mode);
    return m_frame->SetViewModeCommand(command) ? S_OK : E_FAIL;
}

HRESULT VrCtContentBrowser::NavigateTo(LONG tab, LPCOLESTR path) {
    VrCtContentView* view = RefreshView();
    if (!view)
        return E_FAIL;
    // Only the custom tab is switched to on demand; any other tab must already be current.
    if (tab == VrCtContentView::kCustomTab && view->GetTabIndex() != VrCtContentView::kCustomTab) {
        m_frame->SelectView(CVrCtContentFrame::kCustomView);
        // Selecting another view can change the current one, so the earlier pointer is not used
        // again.
        view = RefreshView();
        if (!view)
            return E_FAIL;
    }
    if (tab < VrCtContentView::kFoldersTab || tab > VrCtContentView::kCustomTab)
        return E_INVALIDARG;
    // Also catches a switch to the custom tab that did not take effect, before the path is tried
    // on the wrong tab.
    if (view->GetTabIndex() != tab)
        return content::FailWithErrorInfo(kTabNotCurrentText);
    if (!view->GoToPath(path ? path : u""))
        return content::FailWithErrorInfo(kNavigationFailedText);
    return S_OK;
}
