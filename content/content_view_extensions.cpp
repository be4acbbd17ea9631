// VrCtContentView's extension side: finding a node's handler class, getting the extension
// object, every call into the current extension, and handing paths to the host's drawing
// component. Failures of an extension are shown through content::ReportExtensionFailure,
// which is silent for E_NOTIMPL.
#include "base/error.h"
#include "base/text.h"
#include "com/activation.h"
#include "com/bstr.h"
#include "com/com_ptr.h"
#include "com/safearray.h"
#include "content/content_view.h"
#include "content/contract/vrct_contract.h"
#include "content/extension_objects.h"
#include "content/file_types.h"
#include "content/registry_info.h"
#include "framework/app.h"
#include "fs/find.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/preview.h"
#include "palette/tree_ctrl.h"
#include "vrelion/document_opener.h"
#include "vrelion/rx_dynamic_linker.h"

namespace {

constexpr UINT kNoDrawingsInFolderText = 5107;
constexpr LONG kReleaseKind = 1;
constexpr LONG kRightButton = 2;

// Covers both a missing wrapper and a wrapper whose window is not created yet or already
// destroyed.
bool IsWindowOf(const CWnd* wnd) {
    return wnd && ::IsWindow(wnd->m_hWnd);
}

// The tree handle travels as a plain 64-bit integer, so it means something only to a receiver that
// casts it back for the same tree control.
com::Variant NodeValue(HTREEITEM node) {
    return com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<intptr_t>(node)));
}

// A one-element SAFEARRAY of BSTR holding path, tagged VT_ARRAY alone as the host's
// component and the handlers take it.
com::Variant PathArray(LPCWSTR path) {
    // Both failure paths return this variant without an array; HandPathTo sees that its type is
    // not VT_ARRAY and turns that into E_OUTOFMEMORY.
    com::Variant value;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    if (!array)
        return value;
    LONG index = 0;
    BSTR text = SysAllocString(path);
    // SafeArrayPutElement stores its own copy of the string, so text is freed here whether or not
    // the call succeeded.
    const HRESULT hr = SafeArrayPutElement(array, &index, text);
    SysFreeString(text);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return value;
    }
    // The fields are written directly because the tag must lack the element type; VT_ARRAY |
    // VT_BSTR would fail the type check in HandPathTo.
    VARIANT* raw = value.Put();
    raw->vt = VT_ARRAY;
    raw->parray = array;
    return value;
}

}  // namespace

// Passing m_loadedModules lets the lookup record the modules it loads for this view, which
// UnloadLoadedModules later gives back. Callers here use the returned pointer as it is and never
// release it.
HRESULT VrCtContentView::GetExtension(REFCLSID clsid, bool started, bool report,
                                      IVrCtContentView** extension) {
    return content::GetExtension(m_frame, clsid, started, report, extension, &m_loadedModules);
}

void VrCtContentView::ReportExtensionFailure(HRESULT hr, IUnknown* extension) {
    content::ReportExtensionFailure(m_frame, this, hr, extension);
}

// Gives back one load per recorded entry. The list is emptied even when there is no linker, so a
// second call does nothing.
void VrCtContentView::UnloadLoadedModules() {
    VrRxDynamicLinker* linker = vrrxDynamicLinker();
    for (const CString& module : m_loadedModules) {
        if (linker)
            linker->unloadModule(module.GetString(), false);
    }
    m_loadedModules.clear();
}

// Looks a file node up under its own type and any other node under its parent's type, with the
// node's text as the content type. "Parts" below "C:\Drawings\Plan.dxf" is searched as type
// ".dwg", content type "Parts", and yields the path "C:\Drawings\Plan.dxf\Parts". On FALSE
// handler_path is empty and class_id is left untouched; class_id may be null.
BOOL VrCtContentView::FindNodeHandler(HTREEITEM node, CLSID* class_id, CString& handler_path) {
    handler_path.Empty();
    if (!node || !m_tree || !::IsWindow(m_tree->m_hWnd) || !m_frame)
        return FALSE;
    const VrCtRegistryInfo* registry = m_frame->State();
    if (!registry)
        return FALSE;
    const CString text = m_tree->GetItemText(node);
    // A text with a file extension marks a file, which needs no parent; a root node without one
    // can have no handler.
    const bool is_file = !ExtensionOfPath(text).IsEmpty();
    HTREEITEM parent = is_file ? nullptr : m_tree->GetParentItem(node);
    if (!is_file && !parent)
        return FALSE;
    const std::u16string file_type =
        content::FileTypeForLookup(is_file ? text.str() : m_tree->GetItemText(parent).str());
    // A file passes its own text as the content type too, so a drawing whose type only has content
    // types below it finds no class here and gets no extension.
    const CLSID* found = registry->FindHandlerClass(file_type, text.str());
    if (!found)
        return FALSE;
    if (is_file) {
        GetNodePath(node, handler_path);
    } else {
        CString parent_path;
        GetNodePath(parent, parent_path);
        handler_path = parent_path + u"\\" + text;
    }
    if (class_id)
        *class_id = *found;
    return TRUE;
}

// Has the current extension fill the palette again for the same location. The remembered item is
// dropped even when there is nothing to reactivate and the result is FALSE.
BOOL VrCtContentView::ReactivateExtension() {
    m_rememberedItem.Empty();
    if (!m_currentExtension || m_extensionLocation.IsEmpty() || !m_currentNode)
        return FALSE;
    // Must run while m_currentExtension is still set, because the data of the old items is
    // released to that object.
    ClearPalette();
    com::Variant node = NodeValue(m_currentNode);
    com::Bstr path(m_extensionLocation.str());
    const HRESULT hr = m_currentExtension->NavigatorNodeSelected(*node.Get(), path.Get());
    ReportExtensionFailure(hr, m_currentExtension);
    return SUCCEEDED(hr);
}

// While an extension node is selected the answer is TRUE for any path, even null. Otherwise the
// file type decides: "Site.DXF" is looked up as ".dwg", and "Notes.txt" fails unless its type is
// registered.
BOOL VrCtContentView::CanExpandPath(LPCWSTR path) {
    if (m_tree && ::IsWindow(m_tree->m_hWnd) && IsExtensionNode(m_tree->GetSelectedItem()))
        return TRUE;
    const VrCtRegistryInfo* registry = m_frame ? m_frame->State() : nullptr;
    return path && registry &&
           registry->IsFileTypeRegistered(content::FileTypeForLookup(std::u16string_view(path)));
}

// Resets the current extension first, so a node without a handler, or one whose object cannot be
// had, ends with none. The previous node's palette items must be released before this, since
// ReleaseToExtension would otherwise address the wrong object or none.
void VrCtContentView::SelectNodeExtension(HTREEITEM node) {
    m_currentExtension = nullptr;
    m_extensionLocation.Empty();
    CLSID clsid = GUID_NULL;
    CString handler_path;
    if (!FindNodeHandler(node, &clsid, handler_path))
        return;
    IVrCtContentView* extension = nullptr;
    if (FAILED(GetExtension(clsid, true, true, &extension)) || !extension)
        return;
    // Both members are set before the call because the extension fills the palette during it, and
    // item paths are built from m_extensionLocation. They stay set if the call fails.
    m_currentExtension = extension;
    m_extensionLocation = handler_path;
    com::Variant value = NodeValue(node);
    com::Bstr path(handler_path.str());
    ReportExtensionFailure(extension->NavigatorNodeSelected(*value.Get(), path.Get()), extension);
}

// Joins the extension's location and the text of column 0: "C:\Drawings\Plan.dxf\Parts" and "Door"
// give "C:\Drawings\Plan.dxf\Parts\Door". A negative item or a missing list gives an empty path.
CString VrCtContentView::ExtensionItemPath(int item) const {
    if (!m_list || !::IsWindow(m_list->m_hWnd) || item < 0)
        return CString();
    CString path = m_extensionLocation;
    if (path.IsEmpty() || path[path.GetLength() - 1] != u'\\')
        path += u'\\';
    return path + m_list->GetItemText(item, 0);
}

// Hands the items' data values over in one zero-based array, in the given order: 11, -22, 33
// arrive as three VT_I8 elements. An empty list makes no call.
void VrCtContentView::ReleaseToExtension(const std::vector<LONGLONG>& items) {
    if (!m_currentExtension || items.empty())
        return;
    SAFEARRAY* array = SafeArrayCreateVector(VT_I8, 0, static_cast<ULONG>(items.size()));
    if (!array)
        return;
    for (LONG index = 0; index < static_cast<LONG>(items.size()); ++index) {
        LONGLONG value = items[static_cast<std::size_t>(index)];
        SafeArrayPutElement(array, &index, &value);
    }
    com::Variant values = com::Variant::Array(array, VT_I8);
    // The local copy keeps the call and its failure report on the same object, even if the current
    // extension changes during the call.
    IVrCtContentView* extension = m_currentExtension;
    ReportExtensionFailure(extension->ReleasePaletteItems(kReleaseKind, *values.Get()), extension);
}

void VrCtContentView::OnPaletteColumnClick(NMHDR* header, LRESULT*) {
    if (!header)
        return;
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
    if (IVrCtContentView* extension = m_currentExtension) {
        // The extension sorts its own items; the palette does nothing of its own.
        com::Variant column = com::Variant::I4(click->iSubItem);
        ReportExtensionFailure(extension->PaletteColumnClicked(*column.Get()), extension);
        return;
    }
    // Only a repeated click on the same column flips the direction; a click on another column
    // keeps the direction in force. With column 0 ascending, clicking it again sorts descending.
    if (click->iSubItem == m_sortColumn)
        m_sortDescending = !m_sortDescending;
    m_sortColumn = click->iSubItem;
    VrCtSortInfo sort{m_sortColumn, m_sortDescending};
    SortPalette(&sort);
}

// Does nothing unless exactly one item is selected, so neither an empty nor a multiple selection
// reaches the extension.
void VrCtContentView::DrawPreview() {
    IVrCtContentView* extension = m_currentExtension;
    if (!extension || !m_list || !::IsWindow(m_list->m_hWnd) || !IsWindowOf(m_preview))
        return;
    if (m_list->GetSelectedCount() != 1)
        return;
    const int item = m_list->GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return;
    com::Bstr path(ExtensionItemPath(item).str());
    // The extension gets the preview's window handle as a 64-bit integer and does the drawing
    // itself.
    com::Variant window =
        com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<intptr_t>(m_preview->m_hWnd)));
    ReportExtensionFailure(extension->DrawPreview(path.Get(), *window.Get()), extension);
}

void VrCtContentView::OnPreviewRightButtonUp(int x, int y) {
    IVrCtContentView* extension = m_currentExtension;
    if (!extension)
        return;
    com::Variant button = com::Variant::I4(kRightButton);
    com::Variant at_x = com::Variant::I4(x);
    com::Variant at_y = com::Variant::I4(y);
    ReportExtensionFailure(extension->PreviewMouseUp(*button.Get(), *at_x.Get(), *at_y.Get()),
                           extension);
}

// A failed call is reported and requests no redraw from here.
void VrCtContentView::OnPaletteItemSelected(int item) {
    IVrCtContentView* extension = m_currentExtension;
    if (!extension || item < 0)
        return;
    com::Bstr path(ExtensionItemPath(item).str());
    const HRESULT hr = extension->PaletteItemSelected(path.Get());
    ReportExtensionFailure(hr, extension);
    if (SUCCEEDED(hr))
        RedrawPreview();
}

void VrCtContentView::OnPaletteItemChanged(NMHDR* header, LRESULT*) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Only an item that became selected is a new selection; a notification that repeats the
    // state of an item already selected (or any other change) selects nothing.
    if (change && (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
        !(change->uOldState & LVIS_SELECTED))
        OnPaletteItemSelected(change->iItem);
    // Runs for every change, so losing a selection also redraws the preview although the extension
    // is not told of it.
    RedrawPreview();
}

void VrCtContentView::OnPaletteItemActivated(int item) {
    IVrCtContentView* extension = m_currentExtension;
    if (!extension || item < 0 || !m_list || !::IsWindow(m_list->m_hWnd))
        return;
    // Name and path are both read before the extension is called, so they describe the same item
    // even if the list changes meanwhile.
    const CString name = m_list->GetItemText(item, 0);
    com::Bstr path(ExtensionItemPath(item).str());
    com::Variant expandable;
    HRESULT hr = extension->IsExpandable(path.Get(), expandable.Put());
    // A failed IsExpandable is not reported and counts as "no". The answer is converted, so a
    // number serves as well as a VT_BOOL. OpenChildNode stands last because it moves the tree
    // selection; when it finds no child, the item is activated instead.
    if (SUCCEEDED(hr) && SUCCEEDED(expandable.ChangeType(VT_BOOL)) &&
        expandable->boolVal != VARIANT_FALSE && OpenChildNode(name))
        return;
    ReportExtensionFailure(extension->PaletteItemActivated(path.Get()), extension);
}

BOOL VrCtContentView::OpenChildNode(const CString& name) {
    if (!m_currentNode || !m_tree || !::IsWindow(m_tree->m_hWnd))
        return FALSE;
    // Expanding comes before the search so that children added on expansion can be found.
    m_tree->Expand(m_currentNode, TVE_EXPAND);
    for (HTREEITEM child = m_tree->GetChildItem(m_currentNode); child;
         child = m_tree->GetNextSiblingItem(child)) {
        // Case is ignored, so the item "door" opens the node "Door"; the first match in sibling
        // order wins.
        if (base::EqualsNoCase(m_tree->GetItemText(child).str(), name.str()))
            return m_tree->SelectItem(child);
    }
    return FALSE;
}

// Sends path to object's opener interface; object must not be null. With report_as the outcome is
// reported as that extension's, without it a failure is shown as a system error naming the path.
// An object lacking the interface ends in E_NOINTERFACE by the same route.
BOOL VrCtContentView::HandPathTo(IUnknown* object, LPCWSTR path, IUnknown* report_as) {
    com::ComPtr<IVrelDocumentOpener> opener;
    HRESULT hr = object->QueryInterface(com::IidOf<IVrelDocumentOpener>(), opener.PutVoid());
    if (SUCCEEDED(hr)) {
        com::Variant paths = PathArray(path);
        hr = paths.Type() == VT_ARRAY ? opener->OpenDocuments(*paths.Get()) : E_OUTOFMEMORY;
    }
    if (report_as)
        ReportExtensionFailure(hr, report_as);
    else if (FAILED(hr))
        content::ShowSystemError(m_frame, hr, path);
    return SUCCEEDED(hr);
}

BOOL VrCtContentView::OpenDrawing(LPCWSTR path) {
    if (!path)
        return FALSE;
    // The host's drawing component is no content extension: it answers only its opener
    // interface, so it is created as it is and is neither initialised nor cached.
    com::ComPtr<IUnknown> object;
    const HRESULT hr = CoCreateInstance(CLSID_VrelDocumentOpener, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IUnknown, object.PutVoid());
    if (FAILED(hr)) {
        content::ShowSystemError(m_frame, hr, path);
        return FALSE;
    }
    return HandPathTo(object.Get(), path, nullptr);
}

// The search only establishes that the folder directly holds a ".dwg" file; the folder path
// itself, not the files found, then goes to the drawing component. Any failed search, including
// one for a folder that does not exist, shows the same message and returns FALSE.
BOOL VrCtContentView::OpenFolderDrawings(LPCWSTR folder) {
    if (!folder)
        return FALSE;
    CString pattern(folder);
    if (pattern.IsEmpty() || pattern[pattern.GetLength() - 1] != u'\\')
        pattern += u'\\';
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((pattern + u"*.dwg").GetString(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        CString text;
        if (HINSTANCE resources = contora::Pointers().resources)
            text.LoadString(resources, kNoDrawingsInFolderText);
        // The frame owns the message box while it has a window; otherwise the application shows
        // it.
        if (IsWindowOf(m_frame))
            m_frame->MessageBox(text, nullptr, MB_OK | MB_ICONINFORMATION);
        else
            AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    FindClose(search);
    return OpenDrawing(folder);
}

// Gets the handler without starting it and leaves the current extension and its location as they
// are. The same object receives the path and is named in the failure report.
BOOL VrCtContentView::SendToHandler(LPCWSTR path, REFCLSID clsid) {
    if (!path)
        return FALSE;
    IVrCtContentView* extension = nullptr;
    if (FAILED(GetExtension(clsid, false, true, &extension)) || !extension)
        return FALSE;
    return HandPathTo(extension, path, extension);
}
