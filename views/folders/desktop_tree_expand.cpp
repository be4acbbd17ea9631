// Expanding and refreshing the folders tab: an item's children are built when it first
// expands; a refresh rebuilds the whole tree and keeps what was expanded.
#include <algorithm>

#include "content/contract/vrct_contract.h"
#include "framework/wait_cursor.h"
#include "fs/drives.h"
#include "palette/list_ctrl.h"
#include "palette/tree_ctrl.h"
#include "views/folders/desktop_expansion.h"
#include "views/folders/desktop_view.h"
#include "win/paint.h"

namespace contora::views {
namespace {

// One flag for the whole process, not one per view: once raised it stays raised until
// ResetExpansionFlag is called.
bool g_expansionFlag = false;

}  // namespace

void SetExpansionFlag() {
    g_expansionFlag = true;
}

void ResetExpansionFlag() {
    g_expansionFlag = false;
}

bool ExpansionFlag() {
    return g_expansionFlag;
}

}  // namespace contora::views

namespace {

// The unreadable-folder rule spares the folder of this name (the palette's own favourites
// folder): it stays expanded.
constexpr char16_t kSparedFolder[] = u"Nordwick";

// Whether path contains the root ("X:\") of a drive that is present.
bool LiesOnPresentDrive(const CString& path) {
    // Bit n stands for the drive letter u'A' + n. For "t:\a" the path becomes "T:\A" and matches
    // at n = 19 if that bit is set. A network path such as "\\server\share" holds no drive root,
    // so the result is false.
    const DWORD drives = GetLogicalDrives();
    CString upper = path;
    upper.MakeUpper();
    for (int n = 0; n < 26; ++n) {
        if (!(drives & (1u << n)))
            continue;
        WCHAR root[] = u"?:\\";
        root[0] = static_cast<WCHAR>(u'A' + n);
        if (upper.Find(root) >= 0)
            return true;
    }
    return false;
}

bool Contains(const std::vector<HTREEITEM>& items, HTREEITEM item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

// Raises the expansion flag before looking at the action, so a collapse raises it too. Nothing
// here lowers it again.
void VrCtDesktopView::OnNavigatorExpanding(NMHDR* header, LRESULT*) {
    contora::views::SetExpansionFlag();
    CWaitCursor wait;
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    // The action is tested as a bit: TVE_COLLAPSE (1) leaves here, while TVE_EXPAND (2) and
    // TVE_TOGGLE (3) go on to build the children.
    if (!change || (change->action & TVE_EXPAND) != TVE_EXPAND)
        return;
    ExpandItem(change->itemNew.hItem);
}

// The walk starts with the item itself, so a drawing counts as well as the content types under it.
// ExpandItem relies on this to leave both alone: their children were inserted together with the
// drawing.
bool VrCtDesktopView::IsBelowContainer(HTREEITEM item) const {
    for (HTREEITEM current = item; current; current = m_tree->GetParentItem(current)) {
        if (RegisteredTypeOf(m_tree->GetItemText(current)))
            return true;
    }
    return false;
}

// Builds the item's children from disk and returns their number, kUnreadable when the folder can't
// be opened, or 0 when there is nothing to build. An item with empty text is a placeholder and has
// no folder of its own.
int VrCtDesktopView::ExpandItem(HTREEITEM item) {
    if (!item || !m_tree || !m_tree->GetSafeHwnd())
        return 0;
    const CString text = m_tree->GetItemText(item);
    if (text.IsEmpty())
        return 0;
    // The network's children come with the network browsing, which is not built yet.
    if (item == m_networkItem)
        return 0;
    if (!IsFolderItem(item) || IsBelowContainer(item))
        return 0;
    const CString path = ItemPath(item);
    int result = 0;
    if (item == m_filledTarget) {
        // The path being gone to ends here and its children were built a moment ago.
        result = m_filledTargetResult;
    } else {
        // The old children, the placeholder among them, must go before the fill, or they would
        // stand beside the new ones.
        DeleteChildren(item);
        if (PrepareLocation(item, nullptr) == 2)
            result = FillFolderItem(item, path, nullptr);
        NoteFilledOnTheWay(item, result);
    }
    // An unreadable folder is closed again, unless it bears the spared name, a second look does
    // find something to show in it, or its drive is not present. The collapse is posted, not sent,
    // because this may run inside the expanding notification, before the control has opened the
    // item.
    if (result == kUnreadable && text.CompareNoCase(kSparedFolder) != 0 &&
        HasSubContainers(path) != 1 && LiesOnPresentDrive(path))
        PostCollapse(item);
    // The selected item's children may just have been replaced along with their records, so the
    // list's rows are pointed at the new ones.
    if (item == m_tree->GetSelectedItem())
        RelinkPalette(item);
    return result;
}

// Remembers the end of a navigation so that ExpandItem doesn't read it twice. When going to
// "T:\a\b", expanding "T:\" or "T:\a" leaves no note; expanding "T:\a\b" does, and the next
// ExpandItem on that item returns the stored result and keeps the children.
void VrCtDesktopView::NoteFilledOnTheWay(HTREEITEM item, int result) {
    // Only the target's own children: they come out the same with or without the hidden
    // entries on the way shown, as none of them lies on the way.
    if (m_goingTo.IsEmpty() || ItemPath(item).CompareNoCase(m_goingTo) != 0)
        return;
    m_filledTarget = item;
    m_filledTargetResult = result;
}

// Matches rows to tree children by text: the first column of a row must equal the child's text for
// the row to get that child's item data.
void VrCtDesktopView::RelinkPalette(HTREEITEM item) {
    if (!m_list || !m_list->GetSafeHwnd())
        return;
    std::map<CString, DWORD_PTR> records;
    for (HTREEITEM child = m_tree->GetChildItem(item); child;
         child = m_tree->GetNextSiblingItem(child))
        records[m_tree->GetItemText(child)] = m_tree->GetItemData(child);
    const int count = m_list->GetItemCount();
    for (int index = 0; index < count; ++index) {
        const auto found = records.find(m_list->GetItemText(index, 0));
        if (found != records.end())
            m_list->SetItemData(index, found->second);
    }
}

void VrCtDesktopView::PostCollapse(HTREEITEM item) const {
    if (m_tree && m_tree->GetSafeHwnd())
        m_tree->PostMessage(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
}

// Drops what the view holds under the handles of the item and everything below it. It must run
// while the subtree still exists, since it walks the children. A path left in m_itemPaths could
// otherwise be taken for that of a later item given the same handle.
void VrCtDesktopView::ForgetSubtree(HTREEITEM item) {
    m_itemPaths.erase(item);
    if (item == m_currentNode)
        m_currentNode = nullptr;
    if (item == m_previousSelection)
        m_previousSelection = nullptr;
    for (HTREEITEM child = m_tree->GetChildItem(item); child;
         child = m_tree->GetNextSiblingItem(child))
        ForgetSubtree(child);
}

void VrCtDesktopView::DeleteTreeItem(HTREEITEM item) {
    ForgetSubtree(item);
    m_tree->DeleteItem(item);
}

void VrCtDesktopView::DeleteChildren(HTREEITEM item) {
    // Asks for the first child afresh each time, because a deleted item can't be asked for its
    // next sibling.
    while (HTREEITEM child = m_tree->GetChildItem(item))
        DeleteTreeItem(child);
}

// Goes below closed items too, as a closed item can still have expanded ones under it. Parents are
// added before their children.
void VrCtDesktopView::CollectExpanded(HTREEITEM item, std::vector<HTREEITEM>* keep) const {
    for (HTREEITEM child = m_tree->GetChildItem(item); child;
         child = m_tree->GetNextSiblingItem(child)) {
        if (m_tree->GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED)
            keep->push_back(child);
        CollectExpanded(child, keep);
    }
}

void VrCtDesktopView::RefreshSubtree(HTREEITEM item) {
    if (!item || !m_tree || !m_tree->GetSafeHwnd())
        return;
    std::vector<HTREEITEM> keep;
    CollectExpanded(item, &keep);
    RefreshChildren(item, &keep);
}

// Works in four passes: delete the children that are not in keep, list the folder again, delete
// the kept ones the listing did not claim, then descend into the claimed ones. Say A and B are
// expanded, C is closed, and the disk now has A, C and D: C goes first, the listing claims A and
// inserts C and D, B is deleted, and A is refreshed in turn.
void VrCtDesktopView::RefreshChildren(HTREEITEM item, std::vector<HTREEITEM>* keep) {
    // The fixed items below the desktop are its own, not the desktop directory's.
    auto is_fixed = [this](HTREEITEM child) {
        return child == m_computerItem || child == m_networkItem || child == m_entireNetworkItem;
    };
    // The handles are copied first because the passes below delete items while going through them.
    // Items inserted by the listing are not in this copy, so the third pass can't remove them.
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = m_tree->GetChildItem(item); child;
         child = m_tree->GetNextSiblingItem(child))
        children.push_back(child);
    // The computer keeps every drive item it still has a drive for (RefreshDrives).
    for (HTREEITEM child : children) {
        if (item != m_computerItem && !is_fixed(child) && !Contains(*keep, child))
            DeleteTreeItem(child);
    }
    m_reused.clear();
    if (item == m_computerItem) {
        RefreshDrives(keep);
    } else if (item == m_networkItem) {
        // Not listed yet: nothing to rebuild.
    } else if (PrepareLocation(item, keep) == 2) {
        FillFolderItem(item, ItemPath(item), keep);
    }
    // A copy is needed: the recursive calls below clear and refill m_reused.
    std::vector<HTREEITEM> reused = m_reused;
    for (HTREEITEM child : children) {
        // Below the computer, a drive item that RefreshDrives did not claim has lost its drive and
        // goes, whether expanded or not.
        if (is_fixed(child) || Contains(reused, child) ||
            (item != m_computerItem && !Contains(*keep, child)))
            continue;
        std::erase(*keep, child);
        DeleteTreeItem(child);
    }
    // The computer item is fixed and so is never claimed by the desktop's listing. It is added by
    // hand, or its drives would not be refreshed.
    if (item == m_desktopItem && m_computerItem) {
        if (m_tree->GetItemState(m_computerItem, TVIS_EXPANDED) & TVIS_EXPANDED)
            reused.push_back(m_computerItem);
    }
    for (HTREEITEM child : reused) {
        if (m_tree->GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED)
            RefreshChildren(child, keep);
    }
}

void VrCtDesktopView::RefreshDrives(std::vector<HTREEITEM>* keep) {
    std::vector<HTREEITEM> existing;
    for (HTREEITEM child = m_tree->GetChildItem(m_computerItem); child;
         child = m_tree->GetNextSiblingItem(child))
        existing.push_back(child);
    const DWORD drives = GetLogicalDrives();
    for (int n = 0; n < 26; ++n) {
        // A drive needs its bit set in the first mask and clear in m_noDrives. With drives = 12
        // (bits 2 and 3) and m_noDrives = 8, only C: is left.
        if (!(drives & (1u << n)) || (m_noDrives & (1u << n)))
            continue;
        const WCHAR letter = static_cast<WCHAR>(u'A' + n);
        HTREEITEM kept = nullptr;
        for (HTREEITEM child : existing) {
            const _ItemInfo* record = RecordOf(child);
            if (record && record->kind == letter)
                kept = child;
        }
        if (kept) {
            std::erase(*keep, kept);
            // This entry is what saves the item from being deleted by RefreshChildren afterwards.
            m_reused.push_back(kept);
            // A closed drive is read again when it is next opened.
            if (!(m_tree->GetItemState(kept, TVIS_EXPANDED) & TVIS_EXPANDED)) {
                DeleteChildren(kept);
                // With this state set the control sends no expanding notification for TVM_EXPAND,
                // and the placeholder would never be replaced by the drive's folders.
                m_tree->SetItemState(kept, 0, TVIS_EXPANDEDONCE);
                InsertPlaceholder(kept);
            }
            continue;
        }
        WCHAR root[] = u"?:\\";
        root[0] = letter;
        InsertDriveItem(m_computerItem, root);
    }
    // A drive's kind is its letter, so this puts newly inserted drives in letter order among the
    // kept ones.
    SortByKind(m_computerItem);
}

void VrCtDesktopView::RefreshLocation() {
    if (!m_tree || !m_tree->GetSafeHwnd())
        return;
    if (m_list && m_list->GetSafeHwnd())
        m_list->SetRedraw(FALSE);
    const HTREEITEM root = m_tree->GetRootItem();
    if (root && (m_tree->GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED)) {
        CWaitCursor wait;
        m_tree->SetRedraw(FALSE);
        RefreshSubtree(root);
        m_tree->SetRedraw(TRUE);
        m_tree->RedrawWindow(nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // Read after the refresh on purpose: ForgetSubtree sets m_currentNode to null if its item was
    // deleted, and then there is no node to fill the list from.
    if (const HTREEITEM node = m_currentNode) {
        m_tree->EnsureVisible(node);
        ClearPalette();
        // A closed node may hold no more than a placeholder, so its children are built before the
        // palette is filled from it.
        if (!(m_tree->GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED))
            ExpandItem(node);
        FillPaletteFromNode(node);
    }
    if (m_currentExtension) {
        m_currentExtension->Refresh();
        // The copy keeps the argument intact even if m_location is assigned during the call.
        const CString location = m_location;
        GoToPath(location);
    }
    ShowThumbnails(TRUE);
    if (m_list && m_list->GetSafeHwnd()) {
        m_list->SetRedraw(TRUE);
        m_list->Invalidate();
    }
}
