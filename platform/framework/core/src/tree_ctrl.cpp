/*
 * Wraps tree view messages in typed calls: most methods fill a TVITEMW with a mask and an item
 * handle, then hand it to GetItem or SetItem. The mask decides which fields are read or written,
 * so a field set without its flag has no effect. The InsertItem overloads end in the one that
 * takes a TVINSERTSTRUCTW.
 */
#include "framework/tree_ctrl.h"

CONTORA_IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent,
                                HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selected_image, 0,
                      0, 0, parent, after);
}

// The shorter overloads pass 0 for what they don't use and leave its flag out of mask, so those
// zeros are ignored.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selected_image, UINT state,
                                UINT state_mask, LPARAM data, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTW insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = mask;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selected_image;
    insert.item.state = state;
    insert.item.stateMask = state_mask;
    insert.item.lParam = data;
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM handle) const {
    // The item's length isn't known beforehand, so the buffer grows fourfold until the text fits:
    // 260, 1040, 4160 and so on.
    for (int size = 260;; size *= 4) {
        CString text;
        TVITEMW item;
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = text.GetBuffer(size);
        item.cchTextMax = size;
        if (!GetItem(&item)) {
            // Closes the buffer at length 0, so a failed query returns an empty string.
            text.ReleaseBuffer(0);
            return text;
        }
        // A callback or a pointer of the tree's own may have been put in place of the buffer.
        if (item.pszText != text.GetString() && item.pszText) {
            return CString(item.pszText);
        }
        text.ReleaseBuffer();
        // A text that fills the buffer may have been cut off. With size 260, 258 characters are
        // accepted, while 259 lead to another try with 1040. The limit is 1,048,576, so the try
        // with 1,064,960 is the last and its text is returned even if cut.
        if (text.GetLength() < size - 1 || size >= (1 << 20)) {
            return text;
        }
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM handle, LPCWSTR text) {
    TVITEMW item;
    item.mask = TVIF_TEXT;
    item.hItem = handle;
    item.pszText = const_cast<LPWSTR>(text);
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM handle, int& image, int& selected_image) const {
    TVITEMW item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = handle;
    // On failure neither output is touched, so the caller must check the result before using them.
    if (!GetItem(&item)) {
        return FALSE;
    }
    image = item.iImage;
    selected_image = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM handle, int image, int selected_image) {
    TVITEMW item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = handle;
    item.iImage = image;
    item.iSelectedImage = selected_image;
    return SetItem(&item);
}

// 0 is returned both for a failed query and for an item whose data is 0.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const {
    TVITEMW item;
    item.mask = TVIF_PARAM;
    item.hItem = handle;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data) {
    TVITEMW item;
    item.mask = TVIF_PARAM;
    item.hItem = handle;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

// Only the state bits set in mask change; the others keep their values. For example, state 0 with
// mask TVIS_BOLD clears bold and nothing else.
BOOL CTreeCtrl::SetItemState(HTREEITEM handle, UINT state, UINT mask) {
    TVITEMW item;
    item.mask = TVIF_STATE;
    item.hItem = handle;
    item.state = state;
    item.stateMask = mask;
    return SetItem(&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM handle) const {
    TVITEMW item;
    item.mask = TVIF_CHILDREN;
    item.hItem = handle;
    return GetItem(&item) && item.cChildren != 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
    TVHITTESTINFO info;
    info.pt = pt;
    HTREEITEM item = HitTest(&info);
    if (flags) {
        *flags = info.flags;
    }
    return item;
}

// Returns the list that was set before for this kind; a null list removes the current one.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                    reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}
