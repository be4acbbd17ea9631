// WM_NOTIFY to the parent, and the TVN_GETDISPINFOW callbacks for the fields an item left to
// the parent (LPSTR_TEXTCALLBACKW, I_IMAGECALLBACK, I_CHILDRENCALLBACK).

#include "tree_control.h"

namespace controls::treeview {
namespace {

constexpr int kDisplayTextMax = 260;

}  // namespace

// The send returns only after the parent has handled it, and the parent may delete items or
// destroy the control meanwhile. Code that needs an item afterwards should find it again by
// handle. `header` must be the first member of any larger structure, as the parent casts its
// address back.
LRESULT TreeControl::Notify(NMHDR& header, UINT code) {
    if (m_destroyed) {
        return 0;
    }
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    header.code = code;
    return SendMessageW(m_notify, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT TreeControl::NotifySimple(UINT code) {
    NMHDR header;
    return Notify(header, code);
}

void TreeControl::FillNotifyItem(TVITEMW& out, TreeItem* item) const {
    out = TVITEMW{};
    // A missing item leaves the structure zeroed, with an empty mask and a null handle.
    if (!item) {
        return;
    }
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    out.hItem = m_items.HandleOf(item);
    out.state = item->state;
    out.stateMask = 0xFFFF;
    // The text is lent, not copied: the pointer goes to the item's own string and holds only until
    // that text changes or the item is freed.
    out.pszText =
        item->text_callback ? LPSTR_TEXTCALLBACKW : const_cast<LPWSTR>(item->text.c_str());
    out.cchTextMax = static_cast<int>(item->text.size()) + 1;
    out.iImage = item->image;
    out.iSelectedImage = item->selected_image;
    out.lParam = item->param;
}

LRESULT TreeControl::NotifyTree(UINT code, UINT action, TreeItem* old_item, TreeItem* new_item,
                                POINT drag) {
    NMTREEVIEWW info;
    info.action = action;
    FillNotifyItem(info.itemOld, old_item);
    FillNotifyItem(info.itemNew, new_item);
    info.ptDrag = drag;
    return Notify(info.hdr, code);
}

// Returns a copy of the display fields, asking the parent just for those that are both in `mask`
// and left to it. A callback field outside `mask` keeps its marker, so image can come back as
// I_IMAGECALLBACK.
ItemDisplay TreeControl::Resolve(TreeItem* item, UINT mask) {
    ItemDisplay shown;
    shown.text = item->text;
    shown.image = item->image;
    shown.selected_image = item->selected_image;
    shown.has_children = item->first_child != nullptr || item->children == 1;
    UINT wanted = 0;
    if ((mask & TVIF_TEXT) && item->text_callback) {
        wanted |= TVIF_TEXT;
    }
    if ((mask & TVIF_IMAGE) && item->image == I_IMAGECALLBACK) {
        wanted |= TVIF_IMAGE;
    }
    if ((mask & TVIF_SELECTEDIMAGE) && item->selected_image == I_IMAGECALLBACK) {
        wanted |= TVIF_SELECTEDIMAGE;
    }
    // An existing child already answers the question, so the parent is asked only when there is
    // none.
    if ((mask & TVIF_CHILDREN) && item->children == I_CHILDRENCALLBACK && !item->first_child) {
        wanted |= TVIF_CHILDREN;
    }
    if (!wanted) {
        return shown;
    }
    // The extra element and the zero fill mean that a parent that writes nothing yields empty
    // text.
    WCHAR buffer[kDisplayTextMax + 1] = {};
    NMTVDISPINFOW info;
    info.item.mask = wanted;
    info.item.hItem = m_items.HandleOf(item);
    info.item.state = item->state;
    info.item.stateMask = 0xFFFF;
    info.item.lParam = item->param;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDisplayTextMax;
    // Kept apart from `info`, which the parent can overwrite, to find the item again after the
    // send.
    HTREEITEM handle = info.item.hItem;
    Notify(info.hdr, TVN_GETDISPINFOW);
    if (wanted & TVIF_TEXT) {
        // The parent may point pszText at a string of its own instead of filling the buffer, so
        // the text is copied at once. Null or the callback marker gives empty text.
        LPCWSTR text =
            info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKW ? info.item.pszText : u"";
        shown.text = text;
    }
    if (wanted & TVIF_IMAGE) {
        shown.image = info.item.iImage;
    }
    if (wanted & TVIF_SELECTEDIMAGE) {
        shown.selected_image = info.item.iSelectedImage;
    }
    if (wanted & TVIF_CHILDREN) {
        shown.has_children = info.item.cChildren > 0;
    }
    // TVIF_DI_SETITEM: the parent asks the control to keep what it supplied.
    TreeItem* still = m_items.FromHandle(handle);
    // The item may be gone by now, so values are stored only through the fresh lookup; the answer
    // is returned either way.
    if (still && (info.item.mask & TVIF_DI_SETITEM)) {
        if (wanted & TVIF_TEXT) {
            still->text = shown.text;
            still->text_callback = false;
            // The stored text may not fit the siblings' text order, so sorted inserts must not
            // rely on that order any more.
            TreeItems::ForgetChildOrder(still->parent);
        }
        if (wanted & TVIF_IMAGE) {
            still->image = shown.image;
        }
        if (wanted & TVIF_SELECTEDIMAGE) {
            still->selected_image = shown.selected_image;
        }
        if (wanted & TVIF_CHILDREN) {
            still->children = shown.has_children ? 1 : 0;
        }
    }
    return shown;
}

std::u16string TreeControl::TextOf(TreeItem* item) {
    // For a callback text this sends a notification, so the item may no longer exist when the copy
    // is returned.
    return item->text_callback ? Resolve(item, TVIF_TEXT).text : item->text;
}

}  // namespace controls::treeview
