/*
 * Keeps the items in a deque of reusable slots and threads them into a tree of sibling lists below
 * a hidden root. Handles are turned into item pointers after a check of slot, generation and
 * liveness; the remaining functions take pointers and follow the links directly. Insert and Free
 * open and close the life of a slot, sharing the free list, the count and the generation that
 * makes old handles fail. The display walks and the sort work on the same links.
 */
#include "tree_items.h"

#include <algorithm>

namespace controls::treeview {
namespace {

// A handle is (generation << 32) | (slot + 1). The generation keeps 31 bits so that no handle
// reaches the special values TVI_ROOT ... TVI_SORT, which have the top bits set.
constexpr std::uint32_t kGenerationMask = 0x7FFFFFFF;

// A null `after` makes the item the first child; otherwise `after` must already be a child of
// `parent`, since its next link is taken over.
void Link(TreeItem* parent, TreeItem* item, TreeItem* after) {
    item->parent = parent;
    item->prev = after;
    item->next = after ? after->next : parent->first_child;
    if (item->prev) {
        item->prev->next = item;
    } else {
        parent->first_child = item;
    }
    if (item->next) {
        item->next->prev = item;
    } else {
        parent->last_child = item;
    }
}

void Unlink(TreeItem* item) {
    TreeItem* parent = item->parent;
    // The order stays; the index is built again by the next sorted insert.
    parent->sorted_children.clear();
    if (item->prev) {
        item->prev->next = item->next;
    } else {
        parent->first_child = item->next;
    }
    if (item->next) {
        item->next->prev = item->prev;
    } else {
        parent->last_child = item->prev;
    }
    item->parent = item->prev = item->next = nullptr;
}

}  // namespace

TreeItems::TreeItems() {
    TreeItem& root = m_items.emplace_back();
    // Level -1 lets Insert give top-level items level 0 by its usual parent + 1. The root is not
    // added to m_count.
    root.alive = true;
    root.level = -1;
    root.state = TVIS_EXPANDED;
}

HTREEITEM TreeItems::HandleOf(const TreeItem* item) const {
    if (!item || item == Root()) {
        return nullptr;
    }
    // Slot 4 with generation 2 gives 0x0000000200000005. Adding 1 to the slot keeps the low half
    // from being zero.
    auto value = (static_cast<std::uint64_t>(item->generation & kGenerationMask) << 32) |
                 (static_cast<std::uint64_t>(item->slot) + 1);
    return reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(value));
}

TreeItem* TreeItems::FromHandle(HTREEITEM handle) {
    auto value = static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(handle));
    auto low = static_cast<std::uint32_t>(value & 0xFFFFFFFF);
    auto generation = static_cast<std::uint32_t>(value >> 32);
    // The low half is slot + 1, so a value equal to the size still names the last slot.
    if (low == 0 || low > m_items.size() || (generation & ~kGenerationMask) != 0) {
        return nullptr;
    }
    TreeItem& item = m_items[low - 1];
    // A freed slot already carries the generation of its next item, so matching generations alone
    // would not prove that an item is there.
    if (!item.alive || &item == Root() || (item.generation & kGenerationMask) != generation) {
        return nullptr;
    }
    return &item;
}

TreeItem* TreeItems::ParentFromHandle(HTREEITEM handle) {
    if (!handle || handle == TVI_ROOT) {
        return Root();
    }
    return FromHandle(handle);
}

TreeItem* TreeItems::Insert(TreeItem* parent, InsertPosition position) {
    TreeItem* item;
    if (!m_free_slots.empty()) {
        // The slot number and generation left by Free stay in place, which gives the new item a
        // handle different from its predecessor's.
        item = &m_items[m_free_slots.back()];
        m_free_slots.pop_back();
    } else {
        item = &m_items.emplace_back();
        item->slot = static_cast<std::uint32_t>(m_items.size() - 1);
    }
    item->alive = true;
    item->level = parent->level + 1;
    Link(parent, item, position.after);
    ++m_count;
    return item;
}

void TreeItems::Free(TreeItem* item) {
    // Unlinking has to come before the reset below, which wipes the links it needs.
    Unlink(item);
    std::uint32_t slot = item->slot;
    std::uint32_t generation = (item->generation + 1) & kGenerationMask;
    *item = TreeItem{};
    item->slot = slot;
    // Generation 0x7FFFFFFF plus 1 is masked to 0 and becomes 1, so zero is skipped.
    item->generation = generation ? generation : 1;
    m_free_slots.push_back(slot);
    --m_count;
}

bool TreeItems::IsVisible(const TreeItem* item) {
    // The walk stops before testing the root, so a top-level item counts as visible.
    for (const TreeItem* p = item->parent; p && p->parent; p = p->parent) {
        if (!(p->state & TVIS_EXPANDED)) {
            return false;
        }
    }
    return true;
}

bool TreeItems::IsAncestor(const TreeItem* ancestor, const TreeItem* item) {
    for (const TreeItem* p = item ? item->parent : nullptr; p; p = p->parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

TreeItem* TreeItems::NextShown(TreeItem* item) {
    if (item->first_child && (item->state & TVIS_EXPANDED)) {
        return item->first_child;
    }
    // Climbing ends at the root, the one linked item without a parent.
    for (TreeItem* p = item; p && p->parent; p = p->parent) {
        if (p->next) {
            return p->next;
        }
    }
    return nullptr;
}

TreeItem* TreeItems::LastShownIn(TreeItem* item) {
    while (item->last_child && (item->state & TVIS_EXPANDED)) {
        item = item->last_child;
    }
    return item;
}

TreeItem* TreeItems::PrevShown(TreeItem* item, const TreeItem* root) {
    if (item->prev) {
        return LastShownIn(item->prev);
    }
    // With no earlier sibling, the row above is the parent, unless that is the hidden root, which
    // has no row.
    return item->parent == root ? nullptr : item->parent;
}

void TreeItems::ForgetChildOrder(TreeItem* parent) {
    if (parent) {
        parent->children_sorted = false;
        parent->sorted_children.clear();
    }
}

void TreeItems::SortChildren(TreeItem* parent,
                             const std::function<bool(const TreeItem*, const TreeItem*)>& less) {
    // `less` may use any order, so the text order is dropped even when there are too few children
    // to move.
    ForgetChildOrder(parent);
    std::vector<TreeItem*> children;
    for (TreeItem* c = parent->first_child; c; c = c->next) {
        children.push_back(c);
    }
    if (children.size() < 2) {
        return;
    }
    std::stable_sort(children.begin(), children.end(), less);
    TreeItem* prev = nullptr;
    for (TreeItem* c : children) {
        // Just the sibling links are rewritten; items stay in their slots, so handles and pointers
        // remain valid.
        c->prev = prev;
        c->next = nullptr;
        if (prev) {
            prev->next = c;
        }
        prev = c;
    }
    parent->first_child = children.front();
    parent->last_child = children.back();
}

}  // namespace controls::treeview
