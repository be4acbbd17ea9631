// CListCtrl: the list view ("SysListView32") as a framework object.
#pragma once

#include "controls/list_view.h"
#include "framework/header_ctrl.h"
#include "framework/image_list.h"
#include "framework/position.h"
#include "framework/wnd.h"

// Drives a list view through LVM_ messages; rows, columns and selection live in the control. Most
// methods address a row by index, and indexes shift on insert, delete and sort, so whatever must
// follow a row belongs in its item data. Sub-item 0 is the row itself, and higher numbers are the
// further report columns. The only state added here is the header object, whose handle is cleared
// when the list object goes away.
class CListCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTVIEWW, nullptr, style, rect, parent, id);
    }

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Text, image, position and data; answers the new item's index or -1.
    int InsertItem(int index, LPCWSTR text);
    int InsertItem(int index, LPCWSTR text, int image);
    int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT state_mask, int image,
                   LPARAM data);
    // The row goes to item->iItem, and iSubItem must be 0; further columns are filled afterwards
    // with SetItem or SetItemText. In a sorted list the returned index can differ from the one
    // asked for.
    int InsertItem(const LVITEMW* item) {
        return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The caller sets mask, iItem and iSubItem first, and for text also pszText and cchTextMax.
    // The control may redirect pszText to its own text, so read the result through the structure.
    BOOL GetItem(LVITEMW* item) const {
        return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(const LVITEMW* item) {
        return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItemText(int index, int sub_item, LPCWSTR text);
    CString GetItemText(int index, int sub_item) const;
    int GetItemText(int index, int sub_item, LPWSTR buffer, int max) const;
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    BOOL SetItemState(int index, UINT state, UINT mask);
    // Only bits named in mask are answered: asking for LVIS_SELECTED | LVIS_FOCUSED on a row that
    // only has the focus gives LVIS_FOCUSED.
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    BOOL SetItemImage(int index, int image);
    int GetItemImage(int index) const;
    // The start row itself is left out, so -1 begins at the top and each answer can be fed back.
    // With rows 2 and 5 selected, LVNI_SELECTED gives 2, then 5, then -1.
    int GetNextItem(int start, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // Iterating the selection: the position of the first selected item (index + 1, 0 for
    // none), then GetNextSelectedItem answers an index and moves on.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    // The selection mark is the row a multiple selection starts from, or -1 for none; setting it
    // answers the previous one.
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int index) {
        return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, index));
    }
    // With partial_ok TRUE, a row that is already partly visible causes no scrolling.
    BOOL EnsureVisible(int index, BOOL partial_ok) {
        return static_cast<BOOL>(
            SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partial_ok));
    }
    // The search begins after start, so the default of -1 includes the first row. Answers -1 when
    // nothing matches.
    int FindItem(LVFINDINFOW* info, int start = -1) const {
        return static_cast<int>(
            SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(info)));
    }
    int HitTest(LVHITTESTINFO* info) const {
        return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    int HitTest(CPoint pt, UINT* flags = nullptr) const;
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    // The callback receives the item data of two rows, then data, so rows need telling item data
    // before they are sorted. The message takes data in WPARAM and the function in LPARAM.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data),
                                             reinterpret_cast<LPARAM>(compare)));
    }
    // Here the callback receives the rows' current indexes instead of their item data, so it can
    // look up their texts.
    BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data) {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMSEX, static_cast<WPARAM>(data),
                                             reinterpret_cast<LPARAM>(compare)));
    }
    // Only marks the rows for repainting; call UpdateWindow afterwards if they must be drawn at
    // once.
    BOOL RedrawItems(int first, int last) {
        return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
    }
    BOOL Update(int index) {
        return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index)));
    }
    BOOL Arrange(UINT code) { return static_cast<BOOL>(SendMessage(LVM_ARRANGE, code)); }
    BOOL Scroll(CSize size) {
        return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    // Measures the bare text without padding, so a column of exactly this width cuts the text off.
    int GetStringWidth(LPCWSTR text) const {
        return static_cast<int>(
            SendMessage(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
    }

    int InsertColumn(int index, const LVCOLUMNW* column) {
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(column)));
    }
    int InsertColumn(int index, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1,
                     int sub_item = -1);
    BOOL DeleteColumn(int index) {
        return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index)));
    }
    BOOL GetColumn(int index, LVCOLUMNW* column) const {
        return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(column)));
    }
    BOOL SetColumn(int index, const LVCOLUMNW* column) {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(column)));
    }
    int GetColumnWidth(int index) const {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index)));
    }
    // Besides pixels, width can be LVSCW_AUTOSIZE (-1) to fit the items, or
    // LVSCW_AUTOSIZE_USEHEADER (-2) to fit the heading as well.
    BOOL SetColumnWidth(int index, int width) {
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), width));
    }
    CHeaderCtrl* GetHeaderCtrl() const;

    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
    HIMAGELIST GetImageListHandle(int kind) const {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
    }
    DWORD GetExtendedStyle() const {
        return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    }
    // The mask in WPARAM is 0, so style replaces the whole set. To add one bit, pass
    // GetExtendedStyle() | LVS_EX_FULLROWSELECT. Answers the previous styles.
    DWORD SetExtendedStyle(DWORD style) {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
    }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF color) {
        return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, color));
    }
    BOOL SetTextColor(COLORREF color) {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, color));
    }
    BOOL SetTextBkColor(COLORREF color) {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, color));
    }

    // This body runs before m_header's own destructor, so CWnd's destructor finds no window handle
    // in the header object. The header window belongs to the list view.
    ~CListCtrl() override { m_header.m_hWnd = nullptr; }

private:
    // Held by value, so it lives exactly as long as this object; mutable lets const methods such
    // as GetHeaderCtrl change it.
    mutable CHeaderCtrl m_header;
};
