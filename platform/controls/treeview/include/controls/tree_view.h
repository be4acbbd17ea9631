// The tree view control ("SysTreeView32"): items in a hierarchy with text, images, 64-bit item
// data and states; expanding and collapsing with the expanding notification; selection with
// the changing and changed notifications; deletion, sorting, hit testing and scrolling.
//
// Not provided: label editing (TVS_EDITLABELS, TVM_EDITLABELW, TVM_GETEDITCONTROL), check
// boxes, info tips, insert marks, drag images (TVM_CREATEDRAGIMAGE answers null), custom
// draw, multi-selection and partial expansion. The NM_* codes shared by every common control
// come from the basic part's controls/common_notify.h, included here.
#pragma once

#include <cstring>

#include "controls/common_notify.h"
#include "controls/text_callback.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/types.h"

// The class name to pass to CreateWindowExW, once RegisterTreeViewClass has succeeded.
inline constexpr LPCWSTR WC_TREEVIEWW = u"SysTreeView32";

// Styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_RTLREADING = 0x0040;
inline constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
inline constexpr DWORD TVS_CHECKBOXES = 0x0100;
inline constexpr DWORD TVS_TRACKSELECT = 0x0200;
inline constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
inline constexpr DWORD TVS_INFOTIP = 0x0800;
inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;
inline constexpr DWORD TVS_NOSCROLL = 0x2000;
inline constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
inline constexpr DWORD TVS_NOHSCROLL = 0x8000;

// Item handles. The special values are those of Windows; a real handle is never one of them.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
// The negative value is widened to pointer size, so on a 64-bit system TVI_ROOT is
// 0xFFFFFFFFFFFF0000. These are const and not constexpr because a constant expression may not
// contain a reinterpret_cast.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE));
// Valid as hInsertAfter only: the new item is placed among its siblings by its text.
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD));

// TVITEMW.mask.
inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;
inline constexpr UINT TVIF_INTEGRAL = 0x0080;
inline constexpr UINT TVIF_DI_SETITEM = 0x1000;

// Item states.
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_CUT = 0x0004;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
inline constexpr UINT TVIS_EXPANDPARTIAL = 0x0080;
// Holds an index, not separate flags: the overlay image number sits in bits 8 to 11, so overlay 2
// is 0x0200.
inline constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
// The state image number sits in bits 12 to 15, so image 3 is 0x3000, and 0 means no state image.
// To change it, pass this whole mask as stateMask, or bits of the old number remain.
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
// The same bits as TVIS_STATEIMAGEMASK, so an application cannot use both independently.
inline constexpr UINT TVIS_USERMASK = 0xF000;

// Callback values: the parent supplies the field through TVN_GETDISPINFOW when it is needed
// (LPSTR_TEXTCALLBACKW and I_IMAGECALLBACK come from controls/text_callback.h).
inline constexpr int I_CHILDRENCALLBACK = -1;

// One structure for reading, writing and notifications. The mask names the fields that count; the
// others are ignored on input and not to be relied on in an answer, so set the mask before each
// use.
struct TVITEMW {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    // Selects which bits of state are meant, so that TVIS_BOLD can be changed without touching
    // TVIS_EXPANDED.
    UINT stateMask = 0;
    // When setting, a terminated string or LPSTR_TEXTCALLBACKW; when reading, a buffer the caller
    // owns, with its capacity in cchTextMax.
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};
using LPTVITEMW = TVITEMW*;

// Begins with the members of TVITEMW in the same order and types, so the common part can be read
// through either structure. A new member therefore belongs after lParam, never among the shared
// ones.
struct TVITEMEXW {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
    // The item's height in multiples of the basic item height; counts only with TVIF_INTEGRAL in
    // the mask.
    int iIntegral = 0;
    UINT uStateEx = 0;
    HWND hwnd = nullptr;
    int iExpandedImage = 0;
    int iReserved = 0;
};

struct TVINSERTSTRUCTW {
    HTREEITEM hParent = nullptr;  // TVI_ROOT or null: a top-level item
    HTREEITEM hInsertAfter = TVI_LAST;
    // Both views share the same memory, so callers can fill item or itemex; the fields after
    // lParam exist only in itemex.
    union {
        TVITEMEXW itemex;
        TVITEMW item;
    };
    // The members have default initializers, which leaves the anonymous union without a default
    // constructor of its own, so one is written here. It initializes itemex, the larger view, so
    // that the fields beyond TVITEMW also start at zero or null.
    TVINSERTSTRUCTW() : itemex() {}
};
using LPTVINSERTSTRUCTW = TVINSERTSTRUCTW*;

// Messages.
inline constexpr UINT TVM_FIRST = 0x1100;
inline constexpr UINT TVM_DELETEITEM = TVM_FIRST + 1;
inline constexpr UINT TVM_EXPAND = TVM_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TVM_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TVM_FIRST + 5;
inline constexpr UINT TVM_GETINDENT = TVM_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TVM_FIRST + 7;
inline constexpr UINT TVM_GETIMAGELIST = TVM_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TVM_FIRST + 9;
// The relation (TVGN_*) goes in wParam and the starting item in lParam; TVM_SELECTITEM is laid out
// the same way.
inline constexpr UINT TVM_GETNEXTITEM = TVM_FIRST + 10;
inline constexpr UINT TVM_SELECTITEM = TVM_FIRST + 11;
inline constexpr UINT TVM_GETVISIBLECOUNT = TVM_FIRST + 16;
inline constexpr UINT TVM_HITTEST = TVM_FIRST + 17;
inline constexpr UINT TVM_CREATEDRAGIMAGE = TVM_FIRST + 18;
inline constexpr UINT TVM_SORTCHILDREN = TVM_FIRST + 19;
inline constexpr UINT TVM_ENSUREVISIBLE = TVM_FIRST + 20;
inline constexpr UINT TVM_SORTCHILDRENCB = TVM_FIRST + 21;
inline constexpr UINT TVM_SETTOOLTIPS = TVM_FIRST + 24;
inline constexpr UINT TVM_GETTOOLTIPS = TVM_FIRST + 25;
inline constexpr UINT TVM_SETITEMHEIGHT = TVM_FIRST + 27;
inline constexpr UINT TVM_GETITEMHEIGHT = TVM_FIRST + 28;
inline constexpr UINT TVM_SETBKCOLOR = TVM_FIRST + 29;
inline constexpr UINT TVM_SETTEXTCOLOR = TVM_FIRST + 30;
inline constexpr UINT TVM_GETBKCOLOR = TVM_FIRST + 31;
inline constexpr UINT TVM_GETTEXTCOLOR = TVM_FIRST + 32;
inline constexpr UINT TVM_GETITEMSTATE = TVM_FIRST + 39;
inline constexpr UINT TVM_SETLINECOLOR = TVM_FIRST + 40;
inline constexpr UINT TVM_GETLINECOLOR = TVM_FIRST + 41;
inline constexpr UINT TVM_INSERTITEMW = TVM_FIRST + 50;
inline constexpr UINT TVM_GETITEMW = TVM_FIRST + 62;
inline constexpr UINT TVM_SETITEMW = TVM_FIRST + 63;
inline constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMW;
inline constexpr UINT TVM_GETITEM = TVM_GETITEMW;
inline constexpr UINT TVM_SETITEM = TVM_SETITEMW;

// TVM_EXPAND actions (also the action of TVN_ITEMEXPANDING/EXPANDED).
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
// Equal to TVE_COLLAPSE | TVE_EXPAND, so the action has to be compared as a whole value: testing
// the TVE_EXPAND bit alone would also match a toggle.
inline constexpr UINT TVE_TOGGLE = 0x0003;
inline constexpr UINT TVE_EXPANDPARTIAL = 0x4000;
// A modifier used together with TVE_COLLAPSE, giving 0x8001: besides collapsing, it removes the
// child items.
inline constexpr UINT TVE_COLLAPSERESET = 0x8000;

// TVM_GETNEXTITEM and TVM_SELECTITEM relations.
inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PREVIOUS = 0x0002;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
inline constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
inline constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
// The item highlighted as a drop target, which is separate from the selection.
inline constexpr UINT TVGN_DROPHILITE = 0x0008;
// The selected item: TVM_GETNEXTITEM answers it and TVM_SELECTITEM changes it.
inline constexpr UINT TVGN_CARET = 0x0009;
inline constexpr UINT TVGN_LASTVISIBLE = 0x000A;
// A flag added to TVGN_CARET in TVM_SELECTITEM (0x8009), so that the selection does not expand the
// item under TVS_SINGLEEXPAND.
inline constexpr UINT TVSI_NOSINGLEEXPAND = 0x8000;

// Image lists.
inline constexpr WPARAM TVSIL_NORMAL = 0;
inline constexpr WPARAM TVSIL_STATE = 2;

// Hit testing.
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// A combination of three bits, 0x0046, so test flags with & and not ==. The indent, the button and
// the space right of the label are not part of it.
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
inline constexpr UINT TVHT_ABOVE = 0x0100;
inline constexpr UINT TVHT_BELOW = 0x0200;
inline constexpr UINT TVHT_TORIGHT = 0x0400;
inline constexpr UINT TVHT_TOLEFT = 0x0800;

// Carries data both ways: the caller fills pt before sending TVM_HITTEST, and the control answers
// in flags and hItem.
struct TVHITTESTINFO {
    POINT pt;  // client coordinates
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

using PFNTVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sort_param);
// The comparison receives the lParam values of two items, not their handles, so the items need
// meaningful data before sorting. A negative result puts the first item ahead of the second, and
// lParam here is handed through as sort_param.
struct TVSORTCB {
    HTREEITEM hParent = nullptr;  // TVI_ROOT or null: the top level
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};
using LPTVSORTCB = TVSORTCB*;

// Notifications (WM_NOTIFY to the parent).
inline constexpr UINT TVN_FIRST = 0U - 400U;
// The codes count down from zero and wrap as unsigned numbers: TVN_SELCHANGEDW is -451, or
// 0xFFFFFE3D. A larger offset thus means a smaller code, which matters in range checks.
inline constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
inline constexpr UINT TVN_SINGLEEXPAND = TVN_FIRST - 15;
inline constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
inline constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
inline constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;
inline constexpr UINT TVN_SETDISPINFOW = TVN_FIRST - 53;
inline constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
inline constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
inline constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
inline constexpr UINT TVN_BEGINRDRAGW = TVN_FIRST - 57;
inline constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
// The names without a suffix stand for the wide versions; there are no narrow ones here.
inline constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGW;
inline constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;
inline constexpr UINT TVN_GETDISPINFO = TVN_GETDISPINFOW;
inline constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGW;
inline constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDW;
inline constexpr UINT TVN_BEGINDRAG = TVN_BEGINDRAGW;
inline constexpr UINT TVN_BEGINRDRAG = TVN_BEGINRDRAGW;
inline constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMW;

// The action of TVN_SELCHANGING/SELCHANGED.
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

// TVN_SELCHANGING/SELCHANGED (itemOld, itemNew), TVN_ITEMEXPANDING/EXPANDED (itemNew, action),
// TVN_DELETEITEM (itemOld), TVN_BEGINDRAG/BEGINRDRAG (itemNew, ptDrag), TVN_SINGLEEXPAND.
struct NMTREEVIEWW {
    // Must stay the first member: the parent gets one pointer in lParam, reads it as an NMHDR to
    // learn the code and only then casts it to this structure.
    NMHDR hdr;
    // Its meaning depends on hdr.code: 0x0001 is TVC_BYMOUSE in a selection notification but
    // TVE_COLLAPSE in an expanding one.
    UINT action = 0;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEWW = NMTREEVIEWW*;
using NMTREEVIEW = NMTREEVIEWW;
using LPNMTREEVIEW = LPNMTREEVIEWW;

// TVN_GETDISPINFOW: item.mask names the fields wanted; item.pszText is a buffer of
// item.cchTextMax characters, which the parent fills or points elsewhere. TVIF_DI_SETITEM in
// the answer keeps the supplied values in place of the callback.
struct NMTVDISPINFOW {
    // First for the same reason as in NMTREEVIEWW, since the parent recognizes the structure by
    // this header.
    NMHDR hdr;
    // Both question and answer: the parent writes into this very structure, and the control reads
    // the fields back after the notification returns.
    TVITEMW item;
};
using LPNMTVDISPINFOW = NMTVDISPINFOW*;

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;

// The usual message wrappers.
inline HTREEITEM TreeView_InsertItem(HWND hwnd, const TVINSERTSTRUCTW* insert) {
    // Answers the new item's handle, or null when the insertion fails. The cast to LPARAM drops
    // the const, as messages have no way to express it.
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(hwnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}
inline BOOL TreeView_DeleteItem(HWND hwnd, HTREEITEM item) {
    return static_cast<BOOL>(SendMessageW(hwnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL TreeView_DeleteAllItems(HWND hwnd) {
    // TVI_ROOT stands for the whole tree here, so passing it to TreeView_DeleteItem by mistake
    // empties the control.
    return TreeView_DeleteItem(hwnd, TVI_ROOT);
}
inline BOOL TreeView_Expand(HWND hwnd, HTREEITEM item, UINT action) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
}
// The single way into TVM_GETNEXTITEM for the five wrappers that follow; null means that there is
// no such item.
inline HTREEITEM TreeView_GetNextItem(HWND hwnd, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(hwnd, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}
// Answers the first top-level item, not TVI_ROOT; the others follow through
// TreeView_GetNextSibling. The relation needs no starting item, hence the null.
inline HTREEITEM TreeView_GetRoot(HWND hwnd) {
    return TreeView_GetNextItem(hwnd, nullptr, TVGN_ROOT);
}
// Answers the first child only. To visit all children, continue with TreeView_GetNextSibling until
// it answers null, and fetch the next sibling before deleting the current one.
inline HTREEITEM TreeView_GetChild(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_CHILD);
}
inline HTREEITEM TreeView_GetNextSibling(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_NEXT);
}
// Null for a top-level item, so a loop upwards ends there.
inline HTREEITEM TreeView_GetParent(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_PARENT);
}
inline HTREEITEM TreeView_GetSelection(HWND hwnd) {
    return TreeView_GetNextItem(hwnd, nullptr, TVGN_CARET);
}
// The relation decides the effect: TVGN_CARET changes the selection, TVGN_DROPHILITE the drop
// highlight, and TVGN_FIRSTVISIBLE scrolls the item towards the top.
inline BOOL TreeView_Select(HWND hwnd, HTREEITEM item, UINT relation) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, TVM_SELECTITEM, relation, reinterpret_cast<LPARAM>(item)));
}
// A null item clears the selection. The parent may refuse the change through TVN_SELCHANGING, so
// the result is worth checking.
inline BOOL TreeView_SelectItem(HWND hwnd, HTREEITEM item) {
    return TreeView_Select(hwnd, item, TVGN_CARET);
}
// The caller sets hItem and mask first, and for TVIF_TEXT also pszText and cchTextMax.
inline BOOL TreeView_GetItem(HWND hwnd, TVITEMW* item) {
    return static_cast<BOOL>(SendMessageW(hwnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
// Writes only the fields the mask names, for the item in hItem.
inline BOOL TreeView_SetItem(HWND hwnd, const TVITEMW* item) {
    return static_cast<BOOL>(SendMessageW(hwnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
inline UINT TreeView_GetCount(HWND hwnd) {
    return static_cast<UINT>(SendMessageW(hwnd, TVM_GETCOUNT, 0, 0));
}
// Answers the item that the control also stores in info->hItem, or null when the point is on none.
// Look at info->flags to tell a hit on the label from one on the button or indent.
inline HTREEITEM TreeView_HitTest(HWND hwnd, TVHITTESTINFO* info) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(hwnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
inline BOOL TreeView_EnsureVisible(HWND hwnd, HTREEITEM item) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}
// The parent travels in lParam and the recurse flag in wParam. For an order other than by text,
// TVM_SORTCHILDRENCB takes a TVSORTCB.
inline BOOL TreeView_SortChildren(HWND hwnd, HTREEITEM parent, BOOL recurse) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, TVM_SORTCHILDREN, recurse, reinterpret_cast<LPARAM>(parent)));
}
// The item handle travels in the first bytes of the rectangle, as on Windows.
inline BOOL TreeView_GetItemRect(HWND hwnd, HTREEITEM item, RECT* rect, BOOL text_only) {
    // The rectangle is input and output at once. Copying bytes avoids writing a handle through a
    // RECT pointer of another type; a 64-bit handle covers left and top. After a failure the
    // rectangle still holds these bytes, so use it only when the answer is non-zero.
    std::memcpy(static_cast<void*>(rect), &item, sizeof(item));
    // A non-zero text_only asks for the label's rectangle, and zero for the whole line of the
    // item.
    return static_cast<BOOL>(
        SendMessageW(hwnd, TVM_GETITEMRECT, text_only, reinterpret_cast<LPARAM>(rect)));
}

namespace controls {

// Registers "SysTreeView32" as a global class (CS_GLOBALCLASS | CS_DBLCLKS). Registering
// again does nothing; after win::ResetWindowSystemForTesting, call it again. False when the
// registration fails.
bool RegisterTreeViewClass();

}  // namespace controls
