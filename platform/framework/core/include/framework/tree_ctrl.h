// CTreeCtrl: the tree view ("SysTreeView32") as a framework object.
#pragma once

#include "controls/tree_view.h"
#include "framework/image_list.h"
#include "framework/wnd.h"

// Gives a tree view typed calls, each sent on to its window, which holds the items, their states
// and the selection. Items are named by HTREEITEM handles that the insert calls answer and that
// stop being valid once the item is deleted. The navigation calls all ask the control for a
// relative of an item, so a walk over the tree starts at GetRootItem and goes on through children
// and siblings until a null handle. The object keeps no copy of the tree, so the calls need an
// existing window.
class CTreeCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TREEVIEWW, nullptr, style, rect, parent, id);
    }

    // Answers null when the insertion fails. The handle is the way to name this item as the parent
    // or predecessor of later ones.
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert) {
        return TreeView_InsertItem(m_hWnd, insert);
    }
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selected_image, UINT state,
                         UINT state_mask, LPARAM data, HTREEITEM parent, HTREEITEM after);
    // Takes the item's whole subtree with it, so handles kept for its descendants are invalid
    // afterwards too.
    BOOL DeleteItem(HTREEITEM item) { return TreeView_DeleteItem(m_hWnd, item); }
    BOOL DeleteAllItems() { return TreeView_DeleteAllItems(m_hWnd); }
    BOOL Expand(HTREEITEM item, UINT code) { return TreeView_Expand(m_hWnd, item, code); }
    // The caller sets hItem and the mask of wanted fields first; for text it must also supply the
    // buffer and its length.
    BOOL GetItem(TVITEMW* item) const { return TreeView_GetItem(m_hWnd, item); }
    BOOL SetItem(TVITEMW* item) { return TreeView_SetItem(m_hWnd, item); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selected_image) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selected_image);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    // The item goes in wParam and the mask in lParam; test the answer against the bits asked for.
    UINT GetItemState(HTREEITEM item, UINT mask) const {
        return static_cast<UINT>(
            SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    // FALSE when the item is not visible, as under a collapsed parent; the rectangle is then not
    // usable. With text_only the rectangle covers just the label, else the whole line.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL text_only) const {
        return TreeView_GetItemRect(m_hWnd, item, rect, text_only);
    }

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return TreeView_GetNextItem(m_hWnd, item, code);
    }
    HTREEITEM GetRootItem() const { return TreeView_GetRoot(m_hWnd); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return TreeView_GetChild(m_hWnd, item); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const {
        return TreeView_GetNextSibling(m_hWnd, item);
    }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return TreeView_GetParent(m_hWnd, item); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // The item passed in must itself be visible. Unlike GetNextSiblingItem, this goes down into
    // expanded children and back up to the next branch.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const {
        return GetNextItem(item, TVGN_NEXTVISIBLE);
    }
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hWnd); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    BOOL Select(HTREEITEM item, UINT code) { return TreeView_Select(m_hWnd, item, code); }
    // Moves the selection, for which the parent gets the TVN_SELCHANGING and TVN_SELCHANGED
    // notifications; null clears it.
    BOOL SelectItem(HTREEITEM item) { return TreeView_SelectItem(m_hWnd, item); }
    // Draws the item as a drop target and leaves the selection where it is. Pass null when the
    // drag ends to remove the highlight.
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    // TRUE when the tree had to scroll or expand to show the item.
    BOOL EnsureVisible(HTREEITEM item) { return TreeView_EnsureVisible(m_hWnd, item); }
    HTREEITEM HitTest(TVHITTESTINFO* info) const { return TreeView_HitTest(m_hWnd, info); }
    HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const;
    // Sorts the direct children by their text; deeper levels keep their order.
    BOOL SortChildren(HTREEITEM parent) { return TreeView_SortChildren(m_hWnd, parent, FALSE); }
    // The callback compares the items' lParam values, not their handles or text, so the items need
    // meaningful data before the sort.
    BOOL SortChildrenCB(const TVSORTCB* sort) {
        return static_cast<BOOL>(
            SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort)));
    }
    UINT GetCount() const { return TreeView_GetCount(m_hWnd); }
    // Counts how many items fit fully in the client area, which can be more than the tree has;
    // GetCount gives the real number.
    UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
    UINT GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
    void SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
    SHORT GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }
    // A height of -1 goes back to the default. Without TVS_NONEVENHEIGHT the control rounds an odd
    // height down, so 19 becomes 18.
    SHORT SetItemHeight(SHORT height) {
        return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(height)));
    }
    // A colour of -1 goes back to the system's window colour.
    COLORREF SetBkColor(COLORREF color) {
        return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, color));
    }
    COLORREF SetTextColor(COLORREF color) {
        return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, color));
    }

    // The kind chooses between the list for item images (TVSIL_NORMAL) and the one for state
    // images (TVSIL_STATE).
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
    CWnd* GetToolTips() const {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_GETTOOLTIPS)));
    }
    // Null leaves the tree without a tooltip control. The answer stands for the previous one and
    // may be a temporary wrapper.
    CWnd* SetToolTips(CWnd* tooltip) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(
            TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tooltip ? tooltip->m_hWnd : nullptr))));
    }
};
