/*
 * Turns method calls into list view messages sent to the control's window. Item data travels in an
 * LVITEMW whose mask names the valid fields, and the short InsertItem overloads build on the
 * longer ones. Selected rows are walked with a POSITION that encodes a row number, starting with
 * GetFirstSelectedItemPosition and going on with GetNextSelectedItem until it is null. Image lists
 * and the header come back as wrapper objects around handles owned elsewhere.
 */
#include "framework/list_ctrl.h"

CONTORA_IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertItem(int index, LPCWSTR text) {
    // The zeros are placeholders: with only LVIF_TEXT in the mask the control ignores the other
    // fields.
    return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT state_mask,
                          int image, LPARAM data) {
    LVITEMW item;
    item.mask = mask;
    item.iItem = index;
    // The structure serves both reading and writing, so its text pointer is not const; for an
    // insert the control only reads through it.
    item.pszText = const_cast<LPWSTR>(text);
    item.state = state;
    item.stateMask = state_mask;
    item.iImage = image;
    item.lParam = data;
    return InsertItem(&item);
}

// This message takes the row from wParam and the column from iSubItem, and needs no mask.
BOOL CListCtrl::SetItemText(int index, int sub_item, LPCWSTR text) {
    LVITEMW item;
    item.iSubItem = sub_item;
    item.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// `max` counts the terminating null, so at most max - 1 characters of text arrive.
int CListCtrl::GetItemText(int index, int sub_item, LPWSTR buffer, int max) const {
    LVITEMW item;
    item.iSubItem = sub_item;
    item.pszText = buffer;
    item.cchTextMax = max;
    return static_cast<int>(
        SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int sub_item) const {
    // Grow the buffer until the text fits (the answer is the length copied).
    for (int size = 260;; size *= 4) {
        CString text;
        int length = GetItemText(index, sub_item, text.GetBuffer(size), size);
        // A full buffer may mean cut text: with 260, a length of 259 tries again with 1040. The
        // sizes end at 1064960, the first above 1 << 20, where whatever fitted is returned.
        if (length < size - 1 || size >= (1 << 20)) {
            text.ReleaseBuffer(length);
            return text;
        }
    }
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed lookup gives 0, which a caller cannot tell from an item whose data is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

// Only the bits in `mask` change; a bit set in the mask but not in `state` is cleared.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEMW item;
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemImage(int index, int image) {
    LVITEMW item;
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    item.iImage = image;
    return SetItem(&item);
}

int CListCtrl::GetItemImage(int index) const {
    LVITEMW item;
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    return GetItem(&item) ? item.iImage : -1;
}

// The position is the row plus one, so row 0 becomes 1 and differs from null, while "none found",
// -1, becomes null.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int first = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}

// Returns the row held in `pos` and moves `pos` to the next selected one. With rows 0 and 3
// selected, `pos` goes 1, 4, null and the results are 0, 3. Do not call it with a null position:
// that decodes to -1 and starts the search over.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int next = GetNextItem(index, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return index;
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
    LVHITTESTINFO info;
    info.pt = pt;
    int index = HitTest(&info);
    if (flags) {
        *flags = info.flags;
    }
    return index;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    // The message reads which part of the item is wanted from `left`, then overwrites the whole
    // rectangle with the answer.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::InsertColumn(int index, LPCWSTR heading, int format, int width, int sub_item) {
    LVCOLUMNW column;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(heading);
    column.fmt = format;
    // Minus one means "not given": the mask bit stays off and the control uses its own default.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (sub_item != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = sub_item;
    }
    return InsertColumn(index, &column);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header) {
        return nullptr;
    }
    // A wrapper that the program attached itself comes first, so callers get their own object, but
    // only if it really is a CHeaderCtrl.
    if (auto* permanent = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) {
        return permanent;
    }
    // The header window belongs to the list: one wrapper per list, attached to nothing.
    if (!m_header.m_hWnd) {
        m_header.m_hWnd = header;
    }
    // The pointer refers to a member of this list control, so it must not outlive it or be
    // deleted.
    return &m_header;
}

// Answers the list that was set before, or null if there was none. Passing null takes the current
// list away.
CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                    reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int kind) const {
    return CImageList::FromHandle(GetImageListHandle(kind));
}
