// The items of a tree view: their storage, their handles, the links between them, and the
// walks the messages need. No window is involved here; the control (tree_view.cpp) adds the
// notifications, the layout and the painting.
//
// Handles are not pointers: each one carries a slot number and the generation of the item in
// that slot, so a handle of a deleted item (or a made-up value) is recognised and refused
// instead of being followed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "controls/tree_view.h"

namespace controls::treeview {

struct TreeItem {
    // Links. The hidden root is the parent of the top-level items.
    TreeItem* parent = nullptr;
    TreeItem* first_child = nullptr;
    TreeItem* last_child = nullptr;
    TreeItem* prev = nullptr;
    TreeItem* next = nullptr;

    // What the messages set and get.
    std::u16string text;
    bool text_callback = false;
    int image = 0;
    int selected_image = 0;
    int children = 0;  // cChildren as given: 0, 1 or I_CHILDRENCALLBACK
    UINT state = 0;
    LPARAM param = 0;

    // Layout, kept by the control: depth below the root (top level 0), index among the rows
    // shown and the label width, each valid while its stamp matches the control's.
    int level = 0;
    int row = 0;
    std::uint32_t row_stamp = 0;
    int text_width = 0;
    std::uint32_t width_stamp = 0;

    // Order of the children for sorted inserts: while children_sorted holds and
    // sorted_generation is the control's, the children are in lstrcmpiW order (sorted
    // inserts keep them so); sorted_children indexes them, built again when it is empty.
    bool children_sorted = true;
    std::uint32_t sorted_generation = 0;
    std::vector<TreeItem*> sorted_children;

    // Storage.
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;
    bool alive = false;
    bool deleting = false;  // its TVN_DELETEITEM is being sent
};

// Where a new item goes among its siblings.
struct InsertPosition {
    TreeItem* after = nullptr;  // null: first
};

class TreeItems {
public:
    TreeItems();
    TreeItems(const TreeItems&) = delete;
    TreeItems& operator=(const TreeItems&) = delete;

    TreeItem* Root() { return &m_items.front(); }
    const TreeItem* Root() const { return &m_items.front(); }

    HTREEITEM HandleOf(const TreeItem* item) const;
    // A live item other than the hidden root; null for anything else, TVI_ROOT included.
    TreeItem* FromHandle(HTREEITEM handle);
    // As FromHandle, but TVI_ROOT and null give the hidden root.
    TreeItem* ParentFromHandle(HTREEITEM handle);

    // A new item linked under `parent` after `position.after` (first when null). The fields
    // other than the links are the caller's to fill.
    TreeItem* Insert(TreeItem* parent, InsertPosition position);
    // Unlinks a childless item and frees its slot; its handle is dead from now on.
    void Free(TreeItem* item);
    std::size_t Count() const { return m_count; }

    // Relations. `Visible` means every ancestor is expanded.
    static bool IsVisible(const TreeItem* item);
    static bool IsAncestor(const TreeItem* ancestor, const TreeItem* item);
    // The next item in display order (first child when expanded, else next sibling, else the
    // next sibling of the nearest ancestor that has one); null at the end.
    static TreeItem* NextShown(TreeItem* item);
    static TreeItem* PrevShown(TreeItem* item, const TreeItem* root);
    // The last item shown in the subtree under `item` (`item` itself when collapsed).
    static TreeItem* LastShownIn(TreeItem* item);

    // The children of `parent` are no longer known to be in text order (a text changed, or
    // they were inserted or sorted some other way).
    static void ForgetChildOrder(TreeItem* parent);

    // Reorders the children of `parent` (stable); `less` compares two items.
    static void SortChildren(TreeItem* parent,
                             const std::function<bool(const TreeItem*, const TreeItem*)>& less);

private:
    std::deque<TreeItem> m_items;  // slot 0 is the hidden root; a deque keeps items in place
    std::vector<std::uint32_t> m_free_slots;
    std::size_t m_count = 0;
};

}  // namespace controls::treeview
