// Inserting, deleting, expanding and collapsing, selecting and sorting items, with their
// notifications. The parent may change the tree while it answers a notification (the folders
// tab fills an item while it is expanding), so every step after a notification finds its
// items again by handle.

#include <algorithm>
#include <optional>
#include <string>

#include "locale/collation.h"
#include "tree_control.h"

namespace controls::treeview {

HTREEITEM TreeControl::Insert(const TVINSERTSTRUCTW& insert) {
    TreeItem* parent = m_items.ParentFromHandle(insert.hParent);
    if (!parent || parent->deleting) {
        return nullptr;
    }
    const TVITEMEXW& in = insert.itemex;
    bool callback_text = (in.mask & TVIF_TEXT) && in.pszText == LPSTR_TEXTCALLBACKW;
    std::u16string text = (in.mask & TVIF_TEXT) && !callback_text && in.pszText
                              ? std::u16string(in.pszText)
                              : std::u16string();
    InsertPosition position;
    HTREEITEM after = insert.hInsertAfter;
    // The index in the parent's sorted_children where a sorted insert goes, when it has one.
    std::optional<std::size_t> sorted_index;
    if (after == TVI_FIRST || after == TVI_ROOT) {
        position.after = nullptr;
    } else if (after == TVI_LAST || !after) {
        position.after = parent->last_child;
    } else if (after == TVI_SORT) {
        // Before the first sibling that sorts after the new text (callback texts, which are
        // not known yet, count as empty and so do not move the new item).
        position.after = parent->last_child;
        if (!callback_text) {
            position.after = SortedInsertAfter(parent, text, &sorted_index);
        }
    } else {
        TreeItem* sibling = m_items.FromHandle(after);
        if (!sibling || sibling->parent != parent) {
            return nullptr;
        }
        position.after = sibling;
    }

    const bool was_childless = !parent->first_child;
    TreeItem* item = m_items.Insert(parent, position);
    if (was_childless) {
        // One child is in order under any collation; the generation is checked again at the
        // next sorted insert.
        parent->children_sorted = true;
        parent->sorted_generation = m_sort_generation;
        parent->sorted_children.assign(1, item);
    } else if (sorted_index) {
        parent->sorted_children.insert(
            parent->sorted_children.begin() + static_cast<std::ptrdiff_t>(*sorted_index), item);
    } else {
        TreeItems::ForgetChildOrder(parent);
    }
    item->text = std::move(text);
    item->text_callback = callback_text;
    if (in.mask & TVIF_IMAGE) {
        item->image = in.iImage;
    }
    if (in.mask & TVIF_SELECTEDIMAGE) {
        item->selected_image = in.iSelectedImage;
    }
    if (in.mask & TVIF_PARAM) {
        item->param = in.lParam;
    }
    if (in.mask & TVIF_CHILDREN) {
        item->children = in.cChildren;
    }
    if (in.mask & TVIF_STATE) {
        // The caret and the drop target are the control's to set, not the inserter's.
        item->state = in.state & in.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
    }
    m_widths_dirty = true;
    if (TreeItems::IsVisible(parent) &&
        (parent == m_items.Root() || (parent->state & TVIS_EXPANDED))) {
        InvalidateLayout();
    } else {
        InvalidateItem(parent);
    }
    return m_items.HandleOf(item);
}

std::uint32_t TreeControl::SortGeneration() {
    std::string locale = locale::UserLocaleId(locale::Category::kCollation);
    if (locale != m_sort_locale) {
        m_sort_locale = std::move(locale);
        ++m_sort_generation;
    }
    return m_sort_generation;
}

TreeItem* TreeControl::SortedInsertAfter(TreeItem* parent, const std::u16string& text,
                                         std::optional<std::size_t>* sorted_index) {
    auto sorts_before = [&text](const TreeItem* sibling) {
        return lstrcmpiW(text.c_str(), sibling->text.c_str()) < 0;
    };
    const std::uint32_t generation = SortGeneration();
    if (!parent->first_child) {
        return nullptr;
    }
    if (!parent->children_sorted || parent->sorted_generation != generation) {
        // Children in another order (or ordered under another locale): the first one that
        // sorts after the text, as found by walking them.
        TreeItems::ForgetChildOrder(parent);
        for (TreeItem* s = parent->first_child; s; s = s->next) {
            if (sorts_before(s)) {
                return s->prev;
            }
        }
        return parent->last_child;
    }
    // In order: the same first sibling that sorts after the text, found by halves, so the
    // new item goes after the siblings equal to it as a walk would put it.
    std::vector<TreeItem*>& index = parent->sorted_children;
    if (index.empty()) {
        for (TreeItem* s = parent->first_child; s; s = s->next) {
            index.push_back(s);
        }
    }
    const auto found =
        std::partition_point(index.begin(), index.end(),
                             [&](const TreeItem* sibling) { return !sorts_before(sibling); });
    *sorted_index = static_cast<std::size_t>(found - index.begin());
    return found == index.begin() ? nullptr : *(found - 1);
}

void TreeControl::ForgetItem(TreeItem* item) {
    if (m_selected == item) {
        m_selected = nullptr;
    }
    if (m_drop_hilite == item) {
        m_drop_hilite = nullptr;
    }
    if (m_hot == item) {
        m_hot = nullptr;
    }
    if (m_first_visible == item) {
        m_first_visible = nullptr;  // the top row number keeps the place
    }
    if (m_press && m_press->item == m_items.HandleOf(item)) {
        m_press->item = nullptr;
    }
}

void TreeControl::DeleteSubtree(HTREEITEM handle) {
    TreeItem* item = m_items.FromHandle(handle);
    if (!item || item->deleting) {
        return;
    }
    item->deleting = true;
    // Children first, each with its own children before it.
    DeleteChildren(handle);
    if (m_destroyed) {
        return;
    }
    item = m_items.FromHandle(handle);
    if (!item) {
        return;
    }
    NotifyTree(TVN_DELETEITEMW, 0, item, nullptr);
    item = m_items.FromHandle(handle);
    if (!item || m_destroyed) {
        return;
    }
    // Children added while the notification ran go too.
    DeleteChildren(handle);
    item = m_items.FromHandle(handle);
    if (!item || m_destroyed) {
        return;
    }
    bool shown = TreeItems::IsVisible(item);
    ForgetItem(item);
    m_items.Free(item);
    if (shown) {
        InvalidateLayout();
    }
}

void TreeControl::DeleteChildren(HTREEITEM handle) {
    while (!m_destroyed) {
        TreeItem* item = handle ? m_items.FromHandle(handle) : m_items.Root();
        if (!item) {
            return;
        }
        TreeItem* child = item->first_child;
        while (child && child->deleting) {
            child = child->next;
        }
        if (!child) {
            return;
        }
        DeleteSubtree(m_items.HandleOf(child));
    }
}

bool TreeControl::Delete(HTREEITEM handle) {
    TreeItem* item = m_items.FromHandle(handle);
    if (!item || item->deleting) {
        return false;
    }
    // The caret moves as Windows moves it when its item (or an ancestor) goes: to the next
    // sibling of the deleted item, else the previous one, else the parent.
    HTREEITEM successor = nullptr;
    if (m_selected && (m_selected == item || TreeItems::IsAncestor(item, m_selected))) {
        TreeItem* next = item->next                       ? item->next
                         : item->prev                     ? item->prev
                         : item->parent != m_items.Root() ? item->parent
                                                          : nullptr;
        successor = m_items.HandleOf(next);
    }
    DeleteSubtree(handle);
    if (successor && !m_destroyed && !m_selected && m_items.FromHandle(successor)) {
        SelectCaret(successor, TVC_UNKNOWN);
    }
    return true;
}

void TreeControl::DeleteAll() {
    DeleteChildren(nullptr);
    m_top_row = 0;
    m_scroll_x = 0;
    InvalidateLayout();
}

bool TreeControl::HasChildren(TreeItem* item) {
    if (item->first_child || item->children == 1) {
        return true;
    }
    if (item->children != I_CHILDRENCALLBACK) {
        return false;
    }
    return Resolve(item, TVIF_CHILDREN).has_children;
}

bool TreeControl::Expand(HTREEITEM handle, UINT action, ExpandCause cause) {
    TreeItem* item = m_items.FromHandle(handle);
    if (!item) {
        return false;
    }
    switch (action & TVE_TOGGLE) {
        case TVE_EXPAND:
            return ExpandItem(handle, cause);
        case TVE_COLLAPSE:
            return CollapseItem(handle, (action & TVE_COLLAPSERESET) != 0, cause);
        case TVE_TOGGLE:
            return (item->state & TVIS_EXPANDED) ? CollapseItem(handle, false, cause)
                                                 : ExpandItem(handle, cause);
        default:
            return false;
    }
}

bool TreeControl::ExpandItem(HTREEITEM handle, ExpandCause cause) {
    TreeItem* item = m_items.FromHandle(handle);
    if (!item) {
        return false;
    }
    if (item->state & TVIS_EXPANDED) {
        return true;
    }
    if (!HasChildren(item) || !(item = m_items.FromHandle(handle))) {
        return false;
    }
    bool notify = cause == ExpandCause::kUser || !(item->state & TVIS_EXPANDEDONCE);
    if (notify) {
        if (NotifyTree(TVN_ITEMEXPANDINGW, TVE_EXPAND, nullptr, item) != 0) {
            return false;
        }
        item = m_items.FromHandle(handle);
        if (!item || m_destroyed) {
            return false;
        }
    }
    item->state |= TVIS_EXPANDEDONCE;
    // The parent may have taken every child away while it answered (an empty folder).
    if (!item->first_child) {
        InvalidateItem(item);
        return false;
    }
    item->state |= TVIS_EXPANDED;
    InvalidateLayout();
    if (notify) {
        NotifyTree(TVN_ITEMEXPANDEDW, TVE_EXPAND, nullptr, item);
    }
    return true;
}

bool TreeControl::CollapseItem(HTREEITEM handle, bool reset, ExpandCause cause) {
    TreeItem* item = m_items.FromHandle(handle);
    if (!item) {
        return false;
    }
    bool expanded = (item->state & TVIS_EXPANDED) != 0;
    if (!expanded && !reset) {
        return false;
    }
    if (expanded) {
        bool notify = cause == ExpandCause::kUser;
        if (notify) {
            if (NotifyTree(TVN_ITEMEXPANDINGW, TVE_COLLAPSE, nullptr, item) != 0) {
                return false;
            }
            item = m_items.FromHandle(handle);
            if (!item || m_destroyed) {
                return false;
            }
        }
        item->state &= ~TVIS_EXPANDED;
        InvalidateLayout();
        // A caret hidden by the collapse moves up to the collapsed item.
        if (m_selected && TreeItems::IsAncestor(item, m_selected)) {
            SelectCaret(handle, TVC_UNKNOWN);
            item = m_items.FromHandle(handle);
            if (!item || m_destroyed) {
                return true;
            }
        }
        if (notify) {
            NotifyTree(TVN_ITEMEXPANDEDW, TVE_COLLAPSE, nullptr, item);
        }
    }
    if (reset) {
        DeleteChildren(handle);
        if (TreeItem* still = m_items.FromHandle(handle)) {
            still->state &= ~(TVIS_EXPANDEDONCE | TVIS_EXPANDED);
            InvalidateLayout();
        }
    }
    return true;
}

void TreeControl::ExpandAllBelow(HTREEITEM handle) {
    if (!m_items.FromHandle(handle)) {
        return;
    }
    ExpandItem(handle, ExpandCause::kUser);
    // Walk the children by handle: each expansion may add or remove items.
    std::vector<HTREEITEM> pending;
    if (TreeItem* item = m_items.FromHandle(handle)) {
        for (TreeItem* c = item->first_child; c; c = c->next) {
            pending.push_back(m_items.HandleOf(c));
        }
    }
    for (HTREEITEM child : pending) {
        if (m_destroyed) {
            return;
        }
        ExpandAllBelow(child);
    }
}

bool TreeControl::SelectCaret(HTREEITEM handle, UINT cause) {
    TreeItem* next = m_items.FromHandle(handle);
    if (handle && !next) {
        return false;
    }
    TreeItem* previous = m_selected;
    if (next == previous) {
        if (next) {
            MakeVisible(handle);
        }
        return true;
    }
    HTREEITEM previous_handle = m_items.HandleOf(previous);
    if (NotifyTree(TVN_SELCHANGINGW, cause, previous, next) != 0 || m_destroyed) {
        return false;
    }
    next = m_items.FromHandle(handle);
    if (handle && !next) {
        return false;
    }
    if (m_selected) {
        m_selected->state &= ~TVIS_SELECTED;
        InvalidateItem(m_selected);
    }
    m_selected = next;
    if (next) {
        next->state |= TVIS_SELECTED;
        InvalidateItem(next);
        MakeVisible(handle);
        if (m_destroyed) {
            return true;
        }
    }
    NotifyTree(TVN_SELCHANGEDW, cause, m_items.FromHandle(previous_handle),
               m_items.FromHandle(handle));
    return true;
}

void TreeControl::SetDropHilite(TreeItem* item) {
    if (m_drop_hilite) {
        m_drop_hilite->state &= ~TVIS_DROPHILITED;
        InvalidateItem(m_drop_hilite);
    }
    m_drop_hilite = item;
    if (item) {
        item->state |= TVIS_DROPHILITED;
        InvalidateItem(item);
    }
}

std::optional<bool> TreeControl::MakeVisible(HTREEITEM handle) {
    TreeItem* item = m_items.FromHandle(handle);
    if (!item) {
        return std::nullopt;
    }
    // Expand the collapsed ancestors, outermost first.
    std::vector<HTREEITEM> collapsed;
    for (TreeItem* p = item->parent; p && p != m_items.Root(); p = p->parent) {
        if (!(p->state & TVIS_EXPANDED)) {
            collapsed.push_back(m_items.HandleOf(p));
        }
    }
    bool expanded_any = false;
    for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it) {
        ExpandItem(*it, ExpandCause::kUser);
        expanded_any = true;
        if (m_destroyed) {
            return std::nullopt;
        }
    }
    item = m_items.FromHandle(handle);
    if (!item || !TreeItems::IsVisible(item)) {
        return std::nullopt;
    }
    EnsureLayout();
    int row = RowOf(item);
    int top = TopRow();
    int full = std::max(FullRows(), 1);
    int wanted = top;
    if (row < top) {
        wanted = row;
    } else if (row >= top + full) {
        wanted = row - full + 1;
    }
    bool scrolled = false;
    if (wanted != top) {
        ScrollToRow(wanted);
        scrolled = TopRow() != top;
    }
    return scrolled && !expanded_any;
}

bool TreeControl::SortByText(TreeItem* parent, bool recurse) {
    HTREEITEM parent_handle = m_items.HandleOf(parent);
    bool at_root = parent == m_items.Root();
    // Read every label first: a callback text asks the parent, which may change the tree.
    std::vector<std::pair<HTREEITEM, std::u16string>> labels;
    for (TreeItem* c = parent->first_child; c; c = c->next) {
        labels.emplace_back(m_items.HandleOf(c), c->text);
    }
    for (auto& [handle, text] : labels) {
        TreeItem* child = m_items.FromHandle(handle);
        if (child && child->text_callback) {
            text = TextOf(child);
        }
    }
    parent = at_root ? m_items.Root() : m_items.FromHandle(parent_handle);
    if (!parent || m_destroyed) {
        return false;
    }
    std::size_t count = 0;
    for (TreeItem* c = parent->first_child; c; c = c->next) {
        ++count;
    }
    if (count != labels.size()) {
        return false;  // the children changed while their labels were read
    }
    std::vector<std::pair<TreeItem*, const std::u16string*>> keyed;
    for (const auto& [handle, text] : labels) {
        TreeItem* child = m_items.FromHandle(handle);
        if (!child || child->parent != parent) {
            return false;
        }
        keyed.emplace_back(child, &text);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return lstrcmpiW(a.second->c_str(), b.second->c_str()) < 0;
    });
    // Sorted by the labels they hold, the children are in order for sorted inserts; labels
    // asked of the parent are not held, so with one of them they are not.
    TreeItems::ForgetChildOrder(parent);
    parent->children_sorted = std::none_of(
        keyed.begin(), keyed.end(), [](const auto& entry) { return entry.first->text_callback; });
    parent->sorted_generation = SortGeneration();
    TreeItem* prev = nullptr;
    for (auto& [child, text] : keyed) {
        child->prev = prev;
        child->next = nullptr;
        if (prev) {
            prev->next = child;
        } else {
            parent->first_child = child;
        }
        prev = child;
    }
    parent->last_child = prev;
    InvalidateLayout();
    if (recurse) {
        std::vector<HTREEITEM> children;
        for (TreeItem* c = parent->first_child; c; c = c->next) {
            if (c->first_child) {
                children.push_back(m_items.HandleOf(c));
            }
        }
        for (HTREEITEM child : children) {
            if (TreeItem* c = m_items.FromHandle(child)) {
                SortByText(c, true);
            }
        }
    }
    return true;
}

}  // namespace controls::treeview
