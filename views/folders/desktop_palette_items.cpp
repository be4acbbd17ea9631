// The folders tab's palette items: showing (the extension's PaletteItemSelected once per item
// actually changed to), the preview, the description, clicks, opening, and the checks that an
// item still exists before it is shown or opened.
#include "com/bstr.h"
#include "com/variant.h"
#include "content/contract/vrct_contract.h"
#include "content/registry_info.h"
#include "controls/message_box.h"
#include "fs/find.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/preview.h"
#include "palette/registered_messages.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_view.h"
#include "win/focus.h"

using contora::views::IsLiveWindow;
using contora::views::PaletteString;

namespace {

// The resource text is used as a format string in CheckExists, so it must hold exactly one string
// placeholder, for the path.
constexpr UINT kNoLongerExistsText = 61244;

// Whether a pane's window has a client area to show something in.
bool HasArea(const CWnd* pane) {
    // A pane that is null or whose window is gone counts as having no area.
    if (!IsLiveWindow(pane))
        return false;
    RECT client{};
    ::GetClientRect(pane->m_hWnd, &client);
    // Both comparisons are strict, so a pane collapsed to zero width or height has no area. The
    // zeroed rectangle gives the same answer if GetClientRect fails.
    return client.right > client.left && client.bottom > client.top;
}

}  // namespace

// Picks the extension that shows the file at path, or returns null when the type is unregistered,
// is a shortcut or has no usable class. *plain becomes true only when the type's own handler was
// chosen, and may stay true even if loading it then fails. Callers in this file use the pointer
// without releasing it.
IVrCtContentView* VrCtDesktopView::FileExtension(const CString& path, bool* plain) {
    *plain = false;
    const VrCtRegisteredExt* type = RegisteredTypeOf(path);
    if (!type || IsSpecialFileType(ExtensionOfPath(path)))
        return nullptr;
    const CLSID* clsid = nullptr;
    // The own handler is tested first, so a container without content types still uses it when its
    // class is set. A type such as .tcx with one content type goes to the default class instead.
    if (type->ContentTypeCount() == 0 && type->m_ownHandler &&
        type->m_ownHandler->m_class.IsSet()) {
        clsid = type->m_ownHandler->m_class.Get();
        *plain = true;
    } else if (type->ContentTypeCount() > 0 || type->m_container) {
        clsid = &type->m_defaultClass;
    }
    IVrCtContentView* extension = nullptr;
    if (!clsid || *clsid == GUID_NULL || FAILED(GetExtension(*clsid, true, true, &extension)))
        return nullptr;
    return extension;
}

// Returns true without touching the disk for places that a file search cannot confirm, and
// otherwise searches for path. On failure it has already told the user, so callers only drop the
// item or stop.
bool VrCtDesktopView::CheckExists(const CString& path, HTREEITEM item) const {
    if (item && (item == m_networkItem || item == m_entireNetworkItem))
        return true;
    // Nodes at any depth below the entire network item are network places, so the walk goes up
    // through the parents until it meets that item or runs out of them.
    if (item && m_entireNetworkItem && IsLiveWindow(m_tree)) {
        for (HTREEITEM up = m_tree->GetParentItem(item); up; up = m_tree->GetParentItem(up)) {
            if (up == m_entireNetworkItem)
                return true;
        }
    }
    // FindFirstFileW does not find a drive's root directory, so "T:\" would otherwise be reported
    // as gone.
    if (contora::views::IsDriveRootForm(path))
        return true;
    // A name with a plain extension (no blank in it) that is no shortcut is taken as it is.
    const CString name = path.Mid(path.ReverseFind(u'\\') + 1);
    const CString extension = ExtensionOfPath(name);
    if (!extension.IsEmpty() && extension.Find(u' ') < 0 && !IsSpecialFileType(extension) &&
        !RegisteredTypeOf(name))
        return true;
    WIN32_FIND_DATAW found{};
    // The search matches files and folders alike; only its success matters, so the handle is
    // closed at once.
    HANDLE search = FindFirstFileW(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        return true;
    }
    CString text;
    text.Format(PaletteString(kNoLongerExistsText).GetString(), path.GetString());
    contora::views::FrameMessage(m_frame, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The silent counterpart of CheckExists: it shows no message and removes nothing. The tests run
// from cheap to costly, with the disk search last.
BOOL VrCtDesktopView::IsPaletteNode(HTREEITEM node) {
    if (!node || !IsLiveWindow(m_tree))
        return FALSE;
    if (node == m_desktopItem || node == m_computerItem || node == m_networkItem ||
        node == m_entireNetworkItem)
        return TRUE;
    const _ItemInfo* record = RecordOf(node);
    if (record && record->network_display_type != 0)
        return TRUE;
    // A content node has no file of its own: "Parts" below "kit.tcx" is accepted because its
    // parent's text names a registered type. Anything below a network item is accepted too.
    for (HTREEITEM up = m_tree->GetParentItem(node); up; up = m_tree->GetParentItem(up)) {
        if (up == m_networkItem || up == m_entireNetworkItem)
            return TRUE;
        if (record && record->kind == kContainerKind && RegisteredTypeOf(m_tree->GetItemText(up)))
            return TRUE;
    }
    // A child of the folder just read is known to exist.
    if (m_tree->GetParentItem(node) == m_currentNode && !m_listedFolder.IsEmpty() &&
        ListedEntry(m_listedFolder, m_tree->GetItemText(node)))
        return TRUE;
    const CString path = ItemPath(node);
    // Network paths are accepted unsearched, which spares a wait on a server that does not answer.
    if (path.Left(2) == CString(u"\\\\") || contora::views::IsDriveRootForm(path))
        return TRUE;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(search);
    return TRUE;
}

// Moving the selection sends one change for the item losing it and one for the item gaining it.
// Only the latter reaches OnPaletteItemSelected, but the preview is redrawn after both.
void VrCtDesktopView::OnPaletteItemChanged(NMHDR* header, LRESULT*) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (change && change->iItem >= 0 && (change->uChanged & LVIF_STATE) &&
        (change->uNewState & LVIS_SELECTED))
        OnPaletteItemSelected(change->iItem);
    RedrawPreview();
}

void VrCtDesktopView::OnPaletteItemSelected(int item) {
    if (item < 0 || !IsLiveWindow(m_list))
        return;
    // The frame's status bar shows the location again, not the text of an earlier item.
    PostToFrame(contora::Messages().set_status_bar_text);
    const _ItemInfo* record = PaletteRecord(item);
    if (record && record->shortcut_kind != 0)
        return;
    const CString path = PaletteItemPath(item);
    // A current extension's items are content, such as "T:\Job\kit.tcx\Parts\Beta", not files on
    // disk, so the existence check is made only when there is none.
    IVrCtContentView* extension = m_currentExtension;
    if (!extension) {
        // With neither pane visible there is nothing to fill, so no extension is loaded.
        if (!HasArea(reinterpret_cast<const CWnd*>(m_preview)) &&
            !HasArea(reinterpret_cast<const CWnd*>(m_description)))
            return;
        bool plain = false;
        extension = FileExtension(path, &plain);
        if (!extension)
            return;
        if (!CheckExists(path)) {
            RemovePaletteItem(item);
            return;
        }
    }
    // Selecting one.tea twice in a row calls the extension once; one.tea, two.tea, one.tea calls
    // it three times.
    if (path.CompareNoCase(m_currentItemName) == 0)
        return;
    // Stored before the call, so a repeated notification is ignored even when the extension fails
    // or returns E_NOTIMPL.
    m_currentItemName = path;
    SetDescriptionText(u"");
    com::Bstr bstr_path(path.str());
    const HRESULT hr = extension->PaletteItemSelected(bstr_path.Get());
    if (hr == E_NOTIMPL)
        return;
    ReportExtensionFailure(hr, extension);
    RedrawPreview();
}

void VrCtDesktopView::DrawPreview() {
    if (!IsLiveWindow(m_list) || !IsLiveWindow(reinterpret_cast<const CWnd*>(m_preview)) ||
        m_list->GetSelectedCount() != 1)
        return;
    const int item = m_list->GetNextItem(-1, LVNI_SELECTED);
    const _ItemInfo* record = PaletteRecord(item);
    if (item < 0 || (record && record->shortcut_kind != 0))
        return;
    const CString path = PaletteItemPath(item);
    IVrCtContentView* extension = m_currentExtension;
    bool plain = false;
    if (!extension)
        extension = FileExtension(path, &plain);
    if (!extension)
        return;
    // The extension may take the focus while drawing. It is given back afterwards, but only if
    // that window still exists, since the call may have destroyed it.
    const HWND focus = GetFocus();
    com::Bstr bstr_path(path.str());
    // The window handle travels as a 64-bit integer inside the variant.
    com::Variant window =
        com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<intptr_t>(m_preview->m_hWnd)));
    const HRESULT hr = extension->DrawPreview(bstr_path.Get(), *window.Get());
    if (focus && ::IsWindow(focus))
        SetFocus(focus);
    ReportExtensionFailure(hr, extension);
}

// Unlike OnPaletteItemSelected, this neither compares nor sets m_currentItemName, so each call
// reaches the extension again for the same item.
void VrCtDesktopView::DescribeSelectedItem() {
    if (!IsLiveWindow(m_list) || !IsLiveWindow(m_tree) || m_list->GetSelectedCount() != 1)
        return;
    const int item = m_list->GetNextItem(-1, LVNI_SELECTED);
    const CString text = m_list->GetItemText(item, 0);
    if (!RegisteredTypeOf(text))
        return;
    IVrCtContentView* extension = m_currentExtension;
    bool plain = false;
    if (!extension)
        extension = FileExtension(text, &plain);
    if (!extension)
        return;
    const CString path = ItemPath(m_tree->GetSelectedItem()) + u"\\" + text;
    com::Bstr bstr_path(path.str());
    ReportExtensionFailure(extension->PaletteItemSelected(bstr_path.Get()), extension);
}

void VrCtDesktopView::OnPaletteClick(NMHDR* header, LRESULT*) {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // Clicks on an item are left to the selection change; only a click on empty space clears the
    // panes.
    if (!click || click->iItem >= 0)
        return;
    if (IsLiveWindow(reinterpret_cast<const CWnd*>(m_preview)))
        m_preview->RequestRedraw();
    SetDescriptionText(u"");
    // Without this, OnPaletteItemSelected would take the next selection of the same item for a
    // repeat and leave the description empty.
    m_currentItemName.Empty();
}

void VrCtDesktopView::OnPaletteDoubleClick(NMHDR* header, LRESULT*) {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (click && click->iItem >= 0)
        OnPaletteItemActivated(click->iItem);
}

void VrCtDesktopView::OnPaletteItemActivated(int item) {
    if (item < 0 || !IsLiveWindow(m_list) || !contora::views::Registry())
        return;
    const CString text = m_list->GetItemText(item, 0);
    if (text.IsEmpty())
        return;
    if (m_currentExtension) {
        // The drawing's content: the extension decides (IsExpandable, then activation).
        VrCtContentView::OnPaletteItemActivated(item);
        return;
    }
    const CString path = PaletteItemPath(item);
    const _ItemInfo* record = PaletteRecord(item);
    if (record && record->shortcut_kind != 0) {
        // Copied first because CheckExists may open a modal message box; the record is not read
        // after that.
        const DWORD kind = record->shortcut_kind;
        if (CheckExists(path))
            FollowShortcut(path, kind);
        else
            RemovePaletteItem(item);
        return;
    }
    const VrCtRegisteredExt* type = RegisteredTypeOf(text);
    // part.tea, registered without content types, goes to its extension below. A folder has no
    // registered type and kit.tcx has a content type, so both go to OpenChildNode.
    const bool plain_file = type && type->ContentTypeCount() == 0 && !type->m_container;
    if (!plain_file) {
        // Folders, drives and drawings are opened as the tree's children of that name.
        OpenChildNode(text);
        return;
    }
    if (!CheckExists(path)) {
        RemovePaletteItem(item);
        return;
    }
    bool plain = false;
    IVrCtContentView* extension = FileExtension(path, &plain);
    if (!extension)
        return;
    com::Bstr bstr_path(path.str());
    ReportExtensionFailure(extension->PaletteItemActivated(bstr_path.Get()), extension);
}

BOOL VrCtDesktopView::OpenPath(LPCWSTR path) {
    const CString full(path ? path : u"");
    if (contora::views::IsDriveRootForm(full))
        return TRUE;
    CString trimmed = full;
    trimmed.TrimRight(u'\\');
    // Only the last component counts: "T:\Job\Sub\" gives "Sub". Without a backslash ReverseFind
    // returns -1, so Mid(0) keeps the whole text.
    const CString component = trimmed.Mid(trimmed.ReverseFind(u'\\') + 1);
    if (component.IsEmpty())
        return FALSE;
    OpenChildNode(component);
    return TRUE;
}
