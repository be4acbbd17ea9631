// The list view's notifications to its parent (WM_NOTIFY) and the LVN_GETDISPINFOW questions
// for callback texts and images.
#include <array>

#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {

// Fills in the three header fields that every notification shares, so the callers set only what
// follows them. SendMessageW returns after the parent has handled the message, which is why
// callers may pass a struct on their own stack and read its answers afterwards. Without a parent
// the result is 0 and the struct keeps the caller's values.
LRESULT ListView::Notify(UINT code, NMHDR* header) {
    header->hwndFrom = m_hwnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    header->code = code;
    HWND parent = GetParent(m_hwnd);
    if (!parent) {
        return 0;
    }
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT ListView::NotifyListView(UINT code, int item, int sub_item, UINT new_state, UINT old_state,
                                 UINT changed, POINT action, LPARAM param) {
    NMLISTVIEW info;
    info.iItem = item;
    info.iSubItem = sub_item;
    info.uNewState = new_state;
    info.uOldState = old_state;
    info.uChanged = changed;
    info.ptAction = action;
    info.lParam = param;
    return Notify(code, &info.hdr);
}

LRESULT ListView::NotifyActivate(UINT code, const LVHITTESTINFO& hit, UINT key_flags) {
    NMITEMACTIVATE info;
    info.iItem = hit.iItem;
    info.iSubItem = hit.iSubItem;
    info.ptAction = hit.pt;
    info.uKeyFlags = key_flags;
    return Notify(code, &info.hdr);
}

// The index must be valid on entry, since m_items is read before the parent is asked. Either of
// text and image may be null.
void ListView::GetDispInfo(int index, int sub_item, UINT mask, std::u16string* text, int* image) {
    // Windows hands the parent a buffer of this size for display texts.
    std::array<WCHAR, 512> buffer{};
    NMLVDISPINFOW info;
    info.item.mask = mask;
    info.item.iItem = index;
    info.item.iSubItem = sub_item;
    info.item.state = m_items[index].state;
    info.item.lParam = m_items[index].param;
    info.item.iImage = m_items[index].image;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size());
    Notify(LVN_GETDISPINFOW, &info.hdr);
    // The parent's handler can destroy the window or delete items, so m_items may be read again
    // only after this check.
    if (Dead() || index >= Count()) {
        return;
    }
    buffer.back() = 0;
    if ((mask & LVIF_TEXT) && text) {
        // The parent may fill the buffer or point pszText at a string of its own, so the answer is
        // read through the pointer.
        LPCWSTR answer = info.item.pszText;
        if (!answer || answer == LPSTR_TEXTCALLBACKW) {
            text->clear();
        } else {
            *text = answer;
        }
    }
    if ((mask & LVIF_IMAGE) && image) {
        *image = info.item.iImage;
    }
    // LVIF_DI_SETITEM: the list keeps the answer and stops asking.
    if (info.item.mask & LVIF_DI_SETITEM) {
        ListItem& item = m_items[index];
        if ((mask & LVIF_TEXT) && text) {
            if (sub_item == 0) {
                item.text = *text;
                item.text_callback = false;
                item.label_width = -1;
            } else if (sub_item - 1 < static_cast<int>(item.sub_items.size())) {
                // Sub-item 1 is stored at place 0, so an answer for sub-item 3 goes to place 2.
                item.sub_items[sub_item - 1] = SubItem{*text, false};
            }
        }
        if ((mask & LVIF_IMAGE) && image && sub_item == 0) {
            item.image = *image;
        }
    }
}

}  // namespace controls::detail
