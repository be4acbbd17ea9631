// What the folders tab's palette shows when a tree item is selected: a folder's (or drive's,
// or the desktop's) files and children with their detail columns, or a drawing's or content
// type's content through its extension; and the status text that goes with it.
#include "base/error.h"
#include "com/bstr.h"
#include "com/variant.h"
#include "content/contract/vrct_contract.h"
#include "content/registry_info.h"
#include "framework/module_state.h"
#include "fs/attributes.h"
#include "fs/find.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/registered_messages.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_view.h"

using contora::views::IsLiveWindow;
using contora::views::PaletteString;

namespace {

constexpr UINT kSizeHeading = 40038;
constexpr UINT kTypeHeading = 40039;
constexpr UINT kItemCountText = 61237;
constexpr int kReadable = 4;  // _waccess mode

// The heading of a list column; false when the list has no such column.
bool ColumnHeading(CListCtrl* list, int column, CString* heading) {
    WCHAR text[128] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 128;
    if (!list->GetColumn(column, &info))
        return false;
    *heading = text;
    return true;
}

// Removes the detail columns (1 to 3) that the list has.
void RemoveDetailColumns(CListCtrl* list) {
    CString heading;
    while (ColumnHeading(list, 1, &heading) && list->DeleteColumn(1)) {
    }
}

// A folder that exists and holds no entry at all.
bool IsEmptyFolder(const CString& path) {
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(contora::views::JoinPath(path, u"*.*"), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        return false;
    }
    if (GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void VrCtDesktopView::OnNavigatorSelChanged(NMHDR*, LRESULT*) {
    if (!IsLiveWindow(m_tree) || !IsLiveWindow(m_list))
        return;
    // The base's own steps: the current node, its location, the status text. The base's
    // extension selection is not run: this tab decides below which nodes an extension shows.
    const HTREEITEM item = m_tree->GetSelectedItem();
    const bool changed = item != m_currentNode;
    m_currentNode = item;
    GetLocation(m_location);
    m_rememberedItem.Empty();
    if (changed)
        ClearPalette();
    m_currentExtension = nullptr;
    m_extensionLocation.Empty();
    m_currentItemName.Empty();
    if (!item) {
        PostToFrame(contora::Messages().set_status_bar_text);
        return;
    }
    m_tree->EnsureVisible(item);
    m_list->SetRedraw(FALSE);
    ShowSelectedItem(item);
    m_list->SetRedraw(TRUE);
    m_list->Invalidate();
    PostToFrame(contora::Messages().set_status_bar_text);
}

void VrCtDesktopView::ShowSelectedItem(HTREEITEM item) {
    ClearPalette();
    RedrawPreview();
    SetDescriptionText(u"");
    // The file columns come back after a drawing's content took them away.
    CString size_heading;
    CString type_heading;
    if (!ColumnHeading(m_list, 1, &size_heading) || !ColumnHeading(m_list, 2, &type_heading) ||
        size_heading.CompareNoCase(PaletteString(kSizeHeading)) != 0 ||
        type_heading.CompareNoCase(PaletteString(kTypeHeading)) != 0) {
        RemoveDetailColumns(m_list);
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        if (!InsertDetailColumns()) {
            ReportError(GetLastError());
            return;
        }
    }

    const CString text = m_tree->GetItemText(item);
    const _ItemInfo* record = RecordOf(item);
    const bool content_node = record && record->kind == kContainerKind;
    const VrCtRegisteredExt* type = RegisteredTypeOf(text);
    const LONG content_types = type ? type->ContentTypeCount() : 0;
    if ((!type && !content_node) || content_types >= 1) {
        GetLocation(m_location);
        if (type)
            RemoveDetailColumns(m_list);
        // An empty drive lists nothing at all (it has no "." entry) but is no unreadable one.
        if (ExpandItem(item) == kUnreadable && !IsEmptyFolder(ItemPath(item))) {
            if (text.Find(u":)") >= 0)
                StepBackFromDrive(item);
            return;
        }
        FillPaletteFromNode(item);
        ShowThumbnails(FALSE);
        return;
    }
    ShowContentNode(item, content_node && !type);
}

void VrCtDesktopView::StepBackFromDrive(HTREEITEM drive) {
    const HTREEITEM back =
        m_previousSelection && m_previousSelection != drive ? m_previousSelection : m_desktopItem;
    if (!back)
        return;
    if (m_tree->EnsureVisible(back)) {
        m_tree->SelectItem(back);
        return;
    }
    // Nothing scrolled: the way back is not on screen to be chosen; home is tried instead.
    if (!m_home.IsEmpty() && _waccess(m_home, kReadable) == 0)
        GoToPath(m_home);
}

void VrCtDesktopView::ShowContentNode(HTREEITEM item, bool content_type) {
    const CString path = ItemPath(item);
    if (!content_type && path.Left(2) != CString(u"\\\\") && IsFolderItem(item) &&
        !CheckExists(path, item))
        return;
    CLSID handler = GUID_NULL;
    CString content_path;
    bool found = false;
    for (HTREEITEM node = item; node && !found; node = m_tree->GetParentItem(node))
        found = FindNodeHandler(node, &handler, content_path) != FALSE;
    if (!found)
        return;
    m_location = content_path;
    IVrCtContentView* extension = nullptr;
    if (FAILED(GetExtension(handler, true, true, &extension)) || !extension)
        return;
    RemoveDetailColumns(m_list);
    com::Variant node = com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<intptr_t>(item)));
    com::Bstr bstr_path(content_path.str());
    const HRESULT hr = extension->NavigatorNodeSelected(*node.Get(), bstr_path.Get());
    if (hr == E_NOTIMPL)
        return;
    if (FAILED(hr)) {
        ReportExtensionFailure(hr, extension);
        return;
    }
    m_currentExtension = extension;
    m_extensionLocation = content_path;
}

void VrCtDesktopView::GetStatusText(CString& text) {
    GetLocation(text);
    if (CVrCtContentFrame::NeedsDirectionMark())
        text += u'\u200E';
    const int count = IsLiveWindow(m_list) ? m_list->GetItemCount() : 0;
    CString items;
    items.Format(PaletteString(kItemCountText).GetString(), count);
    text += items;
}
