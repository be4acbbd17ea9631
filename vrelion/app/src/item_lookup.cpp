/*
 * Picks a search by the control's window class: a tree view is walked item by item from its root,
 * a list view is scanned by index. Both compare whole texts, so case and spaces count. On a match
 * the item is scrolled into view first and measured second, because scrolling moves its rectangle.
 * The helpers report only success or failure; FindItemRect words the messages.
 */
#include "item_lookup.h"

#include <vector>

#include "base/text.h"
#include "controls/list_view.h"
#include "controls/tree_view.h"
#include "win/window.h"

namespace vrelion::app {

namespace {

// The buffer size given to the control as cchTextMax, terminator included; a label too long for it
// could not equal its full text.
constexpr int kItemTextLength = 1024;

std::u16string ClassOf(HWND hwnd) {
    WCHAR name[64] = {};
    const int length = GetClassNameW(hwnd, name, 64);
    // A failed call gives an empty name, which matches neither control class and so ends in the
    // refusal message.
    return std::u16string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::u16string TreeItemText(HWND tree, HTREEITEM item) {
    std::vector<WCHAR> buffer(kItemTextLength, 0);
    TVITEMW data;
    data.mask = TVIF_TEXT | TVIF_HANDLE;
    data.hItem = item;
    data.pszText = buffer.data();
    data.cchTextMax = kItemTextLength;
    if (!TreeView_GetItem(tree, &data)) {
        return {};
    }
    // Read through data.pszText, not buffer, because a control may point that field at its own
    // storage.
    return std::u16string(data.pszText ? data.pszText : u"");
}

bool IsExpanded(HWND tree, HTREEITEM item) {
    // The last argument masks the states asked for; the reply is masked again in case other bits
    // come back.
    const UINT state = static_cast<UINT>(
        SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
    return (state & TVIS_EXPANDED) != 0;
}

// Depth-first among the items a user can see by scrolling: children of expanded items only.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM first, const std::u16string& text) {
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item)) {
        // The item is tested before its children, so of several equal texts the topmost one on the
        // screen wins.
        if (TreeItemText(tree, item) == text) {
            return item;
        }
        if (IsExpanded(tree, item)) {
            if (HTREEITEM found = FindTreeItem(tree, TreeView_GetChild(tree, item), text)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool TreeItemRect(HWND tree, const std::u16string& text, RECT* rect) {
    HTREEITEM item = FindTreeItem(tree, TreeView_GetRoot(tree), text);
    if (!item) {
        return false;
    }
    TreeView_EnsureVisible(tree, item);
    // TRUE asks for the label's rectangle alone, not the whole row.
    return TreeView_GetItemRect(tree, item, rect, TRUE) != FALSE;
}

bool ListItemRect(HWND list, const std::u16string& text, RECT* rect) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        std::vector<WCHAR> buffer(kItemTextLength, 0);
        LVITEMW item;
        item.iSubItem = 0;
        item.pszText = buffer.data();
        item.cchTextMax = kItemTextLength;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        if (std::u16string(buffer.data()) != text) {
            continue;
        }
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
        // The message reads the wanted part of the item from rect->left, then overwrites the whole
        // rectangle with the result.
        rect->left = LVIR_LABEL;
        return SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(rect)) != 0;
    }
    return false;
}

}  // namespace

bool FindItemRect(HWND control, const std::u16string& text, RECT* rect, std::string* error) {
    const std::u16string window_class = ClassOf(control);
    bool found = false;
    if (window_class == WC_TREEVIEWW) {
        found = TreeItemRect(control, text, rect);
    } else if (window_class == WC_LISTVIEWW) {
        found = ListItemRect(control, text, rect);
    } else {
        *error = "the window's class is " + base::Utf16ToUtf8(window_class) +
                 ", not a list view or a tree view";
        // Returns at once so that the message about the class is not replaced by the one about a
        // missing item.
        return false;
    }
    if (!found) {
        *error = "no item \"" + base::Utf16ToUtf8(text) + "\" is shown";
    }
    return found;
}

}  // namespace vrelion::app
