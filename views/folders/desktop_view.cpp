// The folders tab's creation, its destruction and the small answers about its items.
#include "views/folders/desktop_view.h"

#include "controls/message_box.h"
#include "framework/module_state.h"
#include "ole/drag_drop.h"
#include "palette/content_frame.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/navigator_view.h"
#include "palette/splitter_frame.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "views/folders/desktop_drop_target.h"
#include "views/view_root.h"
#include "vrelion/ui/registry_access.h"
#include "win/message_queue.h"
#include "win/user.h"

namespace {

// Attaches the folders tab to its frame, tears it down again, and classifies tree nodes by the
// remembered fixed items, the parent chain and the kind in a node's record. Attaching runs in a
// fixed order: policies, panes, shortcut types, then one drop target shared by the item list and
// the tree. That target holds a pointer back to the view, so the destructor has to cut the link.
// Failures while registering it go through ReportError, which needs a visible tree window.
constexpr LPCWSTR kNetworkPolicies =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Network";
constexpr LPCWSTR kExplorerPolicies =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
constexpr UINT kErrorWithPathText = 61207;

}  // namespace

VrCtDesktopView::VrCtDesktopView() {
    m_tabIndex = kFoldersTab;
}

VrCtDesktopView::~VrCtDesktopView() {
    // Revoking comes first so the windows stop calling the target. Clearing its view before the
    // release matters because another holder of a reference could keep the target alive longer
    // than this view.
    if (m_dropTarget) {
        m_dropTarget->Revoke();
        m_dropTarget->SetView(nullptr);
        m_dropTarget->Release();
        m_dropTarget = nullptr;
    }
    m_itemPaths.clear();
    m_specialFileTypes.clear();
    m_specialFiles.clear();
    m_thumbnails.DeleteImageList();
}

// A key that cannot be opened counts as no restriction: false for the network flag and 0 for the
// drives. NoDrives is a bit mask starting with A: at bit 0, so a value of 4 stands for C:.
void VrCtDesktopView::ReadPolicies() {
    CNwUiRegistryAccess network(HKEY_CURRENT_USER, kNetworkPolicies);
    m_noEntireNetwork = network.IsOpen() && network.GetDWord(u"NoEntireNetwork") != 0;
    CNwUiRegistryAccess explorer(HKEY_CURRENT_USER, kExplorerPolicies);
    m_noDrives = explorer.IsOpen() ? explorer.GetDWord(u"NoDrives") : 0;
}

BOOL VrCtDesktopView::AttachToFrame(CVrCtContentFrame* frame) {
    ReadPolicies();
    if (!contora::views::AttachView(this, frame, kImageCount, kSmallBitmap, kLargeBitmap))
        return FALSE;
    m_specialFileTypes.clear();
    m_specialFileTypes.push_back({CString(u".lnk"), -1});
    m_specialFileTypes.push_back({CString(u".url"), -1});
    return RegisterDropTarget();
}

BOOL VrCtDesktopView::RegisterDropTarget() {
    m_dropTarget = new VrCtDropTarget;
    m_dropTarget->SetView(this);
    IDropTarget* target = nullptr;
    // The query adds a reference of its own, given back below once both registrations were tried;
    // the one in m_dropTarget stays until the destructor.
    HRESULT hr = m_dropTarget->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(&target));
    if (FAILED(hr)) {
        ReportError(static_cast<DWORD>(hr));
        return FALSE;
    }
    hr = m_dropTarget->RegisterOn(m_list ? m_list->GetSafeHwnd() : nullptr);
    if (SUCCEEDED(hr))
        hr = m_dropTarget->RegisterOn(m_tree ? m_tree->GetSafeHwnd() : nullptr);
    target->Release();
    if (FAILED(hr)) {
        ReportError(static_cast<DWORD>(hr));
        return FALSE;
    }
    return TRUE;
}

void VrCtDesktopView::AttachTree() {
    CVrCtSplitterFrame* panes = m_paneGroup ? m_paneGroup->GetSplitterFrame() : nullptr;
    if (panes && panes->NavigatorPane())
        m_tree = &panes->NavigatorPane()->GetTreeCtrl();
}

BOOL VrCtDesktopView::IsExtensionNode(HTREEITEM node) {
    const _ItemInfo* record = RecordOf(node);
    return record && record->kind == kContainerKind;
}

BOOL VrCtDesktopView::GetNodePath(HTREEITEM node, CString& path) {
    path = ItemPath(node);
    return !path.IsEmpty();
}

// The null test keeps a null node from matching while m_computerItem is still unset.
BOOL VrCtDesktopView::IsComputerNode(HTREEITEM node) {
    return node && node == m_computerItem;
}

BOOL VrCtDesktopView::IsDesktopNode(HTREEITEM node) {
    return node && node == m_desktopItem;
}

// Takes ownership of both icons: they are destroyed on success and failure alike, so the caller
// must pass two separate handles and not use them afterwards.
bool VrCtDesktopView::AddIconPair(HICON large, HICON small, int* large_index, int* small_index) {
    const bool added = large && small && AddLargeImage(large, kIconHandle, large_index) &&
                       AddSmallIcon(small, small_index);
    for (HICON icon : {large, small}) {
        if (icon)
            DestroyIcon(icon);
    }
    return added;
}

// Decides by exclusion, so drives, drawings and content types also give TRUE.
BOOL VrCtDesktopView::IsFolderItem(HTREEITEM item) const {
    return item && item != m_desktopItem && item != m_computerItem && item != m_entireNetworkItem &&
           item != m_networkItem;
}

BOOL VrCtDesktopView::IsProtectedNode(HTREEITEM node) {
    if (!node || !m_tree)
        return FALSE;
    if (node == m_desktopItem || node == m_computerItem || node == m_networkItem)
        return TRUE;
    const HTREEITEM parent = m_tree->GetParentItem(node);
    if (parent && parent == m_networkItem)
        return TRUE;
    // Without this test, a node directly below a root item would match, since the root's null
    // parent equals an unset m_entireNetworkItem.
    if (!m_entireNetworkItem || !parent)
        return FALSE;
    // Covers children and grandchildren of the entire-network item, but nothing deeper.
    return parent == m_entireNetworkItem || m_tree->GetParentItem(parent) == m_entireNetworkItem;
}

// A registered drawing gives its parent; a content type below a drawing gives its grandparent, so
// for Folder, a.dwg, Blocks both lower nodes lead to Folder. Other nodes stand for themselves.
BOOL VrCtDesktopView::GetSearchLocation(HTREEITEM node, CString& path) {
    if (!node || !m_tree)
        return FALSE;
    HTREEITEM folder = node;
    if (RegisteredTypeOf(m_tree->GetItemText(node))) {
        folder = m_tree->GetParentItem(node);
    } else if (IsExtensionNode(node)) {
        const HTREEITEM parent = m_tree->GetParentItem(node);
        if (parent && IsExtensionNode(parent))
            folder = m_tree->GetParentItem(parent);
    }
    return folder ? GetNodePath(folder, path) : FALSE;
}

void VrCtDesktopView::OnNavigatorSelChanging(NMHDR* header, LRESULT* result) {
    if (!IsSelectionUnlocked()) {
        MessageBeep(static_cast<UINT>(-1));
        // TRUE in the result makes the tree control cancel the selection change.
        if (result)
            *result = TRUE;
    }
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    if (change)
        m_previousSelection = change->itemOld.hItem;
}

// Expects the leading dot and ignores case: ".LNK" matches, "lnk" does not.
bool VrCtDesktopView::IsSpecialFileType(const CString& extension) const {
    for (const _SpecialFileType& type : m_specialFileTypes) {
        if (type.extension.CompareNoCase(extension) == 0)
            return true;
    }
    return false;
}

void VrCtDesktopView::ReportError(DWORD code, LPCWSTR path) const {
    const HWND tree = m_tree ? m_tree->GetSafeHwnd() : nullptr;
    if (!tree || !IsWindowVisible(tree))
        return;
    const CString system(base::SystemMessageText(code));
    CString message;
    if (path) {
        // The override lasts only for this block, so the format string loads from the module's own
        // resources and the previous ones are back before the box opens.
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        message.Format(kErrorWithPathText, path, system.GetString());
    } else {
        message = system;
    }
    MessageBoxW(tree, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
}
