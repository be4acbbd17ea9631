// The list view's items: inserting, deleting, reading and changing them, their states with the
// LVN_ITEMCHANGING/LVN_ITEMCHANGED notifications, selection, finding and sorting.
//
// Notifications follow the order Windows keeps: a state change is announced (refusable), made,
// and reported; its side effects (the focus leaving its old item, other items losing their
// selection in a single-selection list) are announced inside it, as separate changes of those
// items. A change that changes nothing sends nothing. Every notification may re-enter the
// control, so items are found again by index after each one, never kept by reference.
#include <algorithm>
#include <numeric>

#include "base/text.h"
#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {
namespace {

// The two states the control also tracks outside the items, in m_selected_count and m_focused. A
// write to an item's state that touches these bits has to keep those members in step, which
// ApplyState does.
constexpr UINT kSelectionStates = LVIS_SELECTED | LVIS_FOCUSED;

// Compares the pointer itself, not the characters: LPSTR_TEXTCALLBACKW is a marker value and not
// an address that can be read, so this test has to come before any use of the text.
bool IsCallback(LPCWSTR text) {
    return text == LPSTR_TEXTCALLBACKW;
}

// Copies text into a caller's buffer of `count` characters; answers the characters copied.
int CopyText(const std::u16string& text, LPWSTR buffer, int count) {
    // A buffer that still holds the callback marker is turned away like a null one, since writing
    // through it would fault.
    if (!buffer || count <= 0 || IsCallback(buffer)) {
        return 0;
    }
    // One place is kept for the terminator: "hello" into a buffer of 4 copies "hel", ends it with
    // a zero and answers 3. A buffer of 1 receives just the terminator and the answer is 0.
    int n = std::min(static_cast<int>(text.size()), count - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

// Several flags add up, and GetNextItem wants an item to have all of the resulting states. No
// state flags give 0, which any item satisfies.
UINT StatesOfNextFlags(UINT flags) {
    UINT states = 0;
    if (flags & LVNI_FOCUSED) {
        states |= LVIS_FOCUSED;
    }
    if (flags & LVNI_SELECTED) {
        states |= LVIS_SELECTED;
    }
    if (flags & LVNI_CUT) {
        states |= LVIS_CUT;
    }
    if (flags & LVNI_DROPHILITED) {
        states |= LVIS_DROPHILITED;
    }
    return states;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Inserting and deleting.

int ListView::SortedPosition(const std::u16string& text) const {
    // With both sort styles set, ascending wins.
    bool descending = (m_style & LVS_SORTDESCENDING) && !(m_style & LVS_SORTASCENDING);
    // True for the items that stay in front of the new text. The binary search below relies on
    // these forming an unbroken run at the start, so the list must already be in this order.
    // Inserting "b" into "a", "b", "b", "c" ascending gives true for the first three, hence
    // position 3.
    auto after = [&](const ListItem& item) {
        int order = base::CompareNoCase(item.text, text);
        return descending ? order >= 0 : order <= 0;
    };
    // Items equal to the new one stay before it.
    auto it = std::partition_point(m_items.begin(), m_items.end(), after);
    return static_cast<int>(it - m_items.begin());
}

// Builds the item apart from the list, places it, moves the indices kept beside the list, and only
// then gives it its state. The answer is the index where the item landed, which in a sorted list
// may differ from the one asked for, or -1.
int ListView::InsertItem(const LVITEMW* source) {
    if (!source || source->iSubItem != 0 || source->iItem < 0) {
        return -1;
    }
    ListItem item;
    if (source->mask & LVIF_TEXT) {
        if (IsCallback(source->pszText)) {
            item.text_callback = true;
        } else if (source->pszText) {
            item.text = source->pszText;
        }
    }
    if (source->mask & LVIF_IMAGE) {
        item.image = source->iImage;
    }
    if (source->mask & LVIF_PARAM) {
        item.param = source->lParam;
    }
    if (source->mask & LVIF_INDENT) {
        item.indent = std::max(0, source->iIndent);
    }
    // The state is not stored in the new item here. It goes through ApplyState once the item is in
    // the list, so that the selected count, the focus index and the single-selection rule follow
    // it.
    UINT state = (source->mask & LVIF_STATE) ? (source->state & source->stateMask) : 0;
    bool sorted = (m_style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !item.text_callback;
    // An item whose text comes from the parent has no text here to sort by, so it takes the
    // requested place even in a sorted list. An index past the end appends.
    int index = sorted ? SortedPosition(item.text) : std::min(source->iItem, Count());

    m_items.insert(m_items.begin() + index, std::move(item));
    // The focus and the mark are indices, so they move along with the items pushed up by the
    // insertion. With the focus on 2, inserting at 2 makes it 3; a value of -1 is below any index
    // and stays.
    if (m_focused >= index) {
        ++m_focused;
    }
    if (m_selection_mark >= index) {
        ++m_selection_mark;
    }
    // A negative maximum means that it is not known. While it is known, one new item can only
    // raise it, so measuring that item is enough.
    if (m_max_label_width >= 0) {
        // Kept up to date only while a view that needs it shows.
        if (m_view == View::kList || m_view == View::kSmallIcon) {
            m_max_label_width = std::max(m_max_label_width, LabelWidth(index));
        } else {
            m_max_label_width = -1;
        }
    }
    InvalidateLayout();
    InvalidateAll();
    // A new item takes its state without notifications of its own; what that does to other
    // items (their selection in a single-selection list, the focus) is announced.
    if (state && !ApplyState(index, state)) {
        return -1;
    }
    NotifyListView(LVN_INSERTITEM, index, 0, 0, 0, 0, POINT{}, m_items[index].param);
    return Dead() ? -1 : index;
}

// Only reserves memory ahead of many insertions; the number of items stays as it is.
BOOL ListView::SetItemCount(int count) {
    if (count < 0) {
        return FALSE;
    }
    m_items.reserve(static_cast<std::size_t>(count));
    return TRUE;
}

// After item `removed` is gone: indices above it move down; the focus of a deleted item
// passes, without notifications, to the item that took its place (or the new last item).
void ListView::ShiftIndicesAfterRemoval(int removed, bool removed_had_focus) {
    // Runs after the erase, so Count() is already the smaller number. With five items and number 4
    // removed, a mark on 4 becomes 3; with number 1 removed, a mark on 1 stays 1 and now means the
    // next item. If the list became empty the answer is -1.
    auto shift = [&](int index) {
        if (index == removed) {
            return Count() > 0 ? std::min(removed, Count() - 1) : -1;
        }
        return index > removed ? index - 1 : index;
    };
    if (removed_had_focus) {
        m_focused = shift(removed);
        // The state bit is set by hand to match m_focused, since going through ApplyState would
        // scroll and could notify.
        if (m_focused >= 0) {
            m_items[m_focused].state |= LVIS_FOCUSED;
        }
    } else if (m_focused >= 0) {
        m_focused = m_focused > removed ? m_focused - 1 : m_focused;
    }
    m_selection_mark = shift(m_selection_mark);
}

BOOL ListView::DeleteItem(int index) {
    if (index < 0 || index >= Count()) {
        return FALSE;
    }
    // Noted before the next call, which normally takes the focus away and leaves m_focused at -1.
    // Without it the focus could not be passed on to the neighbouring item.
    bool had_focus = m_focused == index;
    // The result is not used: a parent may refuse the state change, but that does not stop the
    // deletion. The corrections further down cover that case.
    ChangeItemState(index, 0, kSelectionStates);
    if (Dead() || index >= Count()) {
        return FALSE;
    }
    // Sent while the item is still in the list, so the parent can still read it by its index.
    NotifyListView(LVN_DELETEITEM, index, 0, 0, 0, 0, POINT{}, m_items[index].param);
    if (Dead() || index >= Count()) {
        return FALSE;
    }
    const ListItem& gone = m_items[index];
    if (gone.state & LVIS_SELECTED) {
        --m_selected_count;  // the parent refused to let it go unselected
    }
    // Removing a narrower label leaves the maximum true. Removing one as wide as the maximum may
    // lower it, and finding the new value would need all the others, so it is marked unknown.
    if (m_max_label_width >= 0 && gone.label_width >= m_max_label_width) {
        m_max_label_width = -1;
    }
    if (m_focused == index) {
        m_focused = -1;  // the parent refused to let it lose the focus
    }
    m_items.erase(m_items.begin() + index);
    // Has to follow the erase, because the shift clamps to the new count.
    ShiftIndicesAfterRemoval(index, had_focus);
    InvalidateLayout();
    InvalidateAll();
    return TRUE;
}

// LVN_DELETEALLITEMS first; a non-zero answer spares the per-item LVN_DELETEITEMs, which
// otherwise go from the last item to the first. Selection and focus go without notifications.
BOOL ListView::DeleteAllItems() {
    // States, count, focus and mark are all reset before the first notification, so a handler that
    // queries the list already sees nothing selected or focused.
    for (ListItem& item : m_items) {
        item.state &= ~kSelectionStates;
    }
    m_selected_count = 0;
    m_focused = -1;
    m_selection_mark = -1;
    bool suppress = NotifyListView(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, POINT{}, 0) != 0;
    while (!Dead() && !m_items.empty()) {
        // Taken afresh on each pass, because a handler may have changed the list. Removing from
        // the end means no remaining item changes its index while the parent is being told about
        // them.
        int last = Count() - 1;
        if (!suppress) {
            NotifyListView(LVN_DELETEITEM, last, 0, 0, 0, 0, POINT{}, m_items[last].param);
            if (Dead() || last >= Count()) {
                break;
            }
        }
        // The count was set to zero above, so this matters only when a handler selected the item
        // again in the meantime.
        if (m_items[last].state & LVIS_SELECTED) {
            --m_selected_count;
        }
        m_items.erase(m_items.begin() + last);
    }
    if (Dead()) {
        return FALSE;
    }
    m_max_label_width = -1;
    m_bars.SetPos(m_hwnd, ScrollBar::kVertical, 0);
    m_bars.SetPos(m_hwnd, ScrollBar::kHorizontal, 0);
    InvalidateLayout();
    InvalidateAll();
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Reading and changing items.

std::u16string ListView::ItemText(int index, int sub_item) {
    if (index < 0 || index >= Count() || sub_item < 0) {
        return {};
    }
    const ListItem& item = m_items[index];
    bool callback = false;
    if (sub_item == 0) {
        if (!item.text_callback) {
            return item.text;
        }
        // Sub-item n is kept at position n - 1, as the item's own text is sub-item 0. One that was
        // never set lies beyond the end of the vector and reads as empty, without a question to
        // the parent.
        callback = true;
    } else if (sub_item - 1 < static_cast<int>(item.sub_items.size())) {
        const SubItem& sub = item.sub_items[sub_item - 1];
        if (!sub.callback) {
            return sub.text;
        }
        callback = true;
    }
    std::u16string text;
    if (callback) {
        GetDispInfo(index, sub_item, LVIF_TEXT, &text, nullptr);
    }
    return text;
}

int ListView::ItemImage(int index) {
    if (index < 0 || index >= Count()) {
        return -1;
    }
    int image = m_items[index].image;
    if (image == I_IMAGECALLBACK) {
        GetDispInfo(index, 0, LVIF_IMAGE, nullptr, &image);
    }
    return image;
}

// The caller names the item and sub-item in the structure, and its mask decides which fields are
// filled in. Text and image come first because they may call the parent; the plain fields are read
// afterwards.
BOOL ListView::GetItem(LVITEMW* out) {
    if (!out || out->iItem < 0 || out->iItem >= Count() || out->iSubItem < 0) {
        return FALSE;
    }
    int index = out->iItem;
    // A sub-item has only text of its own: the parameter is that of the whole item, the state is
    // reported as 0, and image and indent are left as the caller had them.
    if (out->iSubItem > 0) {
        if (out->mask & LVIF_TEXT) {
            CopyText(ItemText(index, out->iSubItem), out->pszText, out->cchTextMax);
        }
        if (out->mask & LVIF_PARAM) {
            out->lParam = m_items[index].param;
        }
        if (out->mask & LVIF_STATE) {
            out->state = 0;
        }
        return !Dead();
    }
    if (out->mask & LVIF_TEXT) {
        CopyText(ItemText(index, 0), out->pszText, out->cchTextMax);
        if (Dead() || index >= Count()) {
            return FALSE;
        }
    }
    if (out->mask & LVIF_IMAGE) {
        out->iImage = ItemImage(index);
        if (Dead() || index >= Count()) {
            return FALSE;
        }
    }
    // The reference is taken only after the last call that may re-enter, since an insertion by the
    // parent can move the whole vector.
    const ListItem& item = m_items[index];
    if (out->mask & LVIF_PARAM) {
        out->lParam = item.param;
    }
    if (out->mask & LVIF_STATE) {
        out->state = item.state & out->stateMask;
    }
    if (out->mask & LVIF_INDENT) {
        out->iIndent = item.indent;
    }
    return TRUE;
}

// The mask plays no part here, and the answer is the number of characters copied without the
// terminator. A negative sub-item gives an empty text.
int ListView::GetItemText(int index, LVITEMW* out) {
    if (!out || index < 0 || index >= Count()) {
        return 0;
    }
    return CopyText(ItemText(index, out->iSubItem), out->pszText, out->cchTextMax);
}

// Works out first what would really differ, then asks once with LVN_ITEMCHANGING for all of it
// together, and writes only after the parent agreed. Setting the values an item already has
// succeeds without a notification.
BOOL ListView::SetItem(const LVITEMW* source) {
    if (!source || source->iItem < 0 || source->iItem >= Count() || source->iSubItem < 0) {
        return FALSE;
    }
    int index = source->iItem;
    if (source->iSubItem > 0) {
        // Text is all that can be set on a sub-item; a request for anything else is answered as
        // done, with nothing changed.
        if (!(source->mask & LVIF_TEXT)) {
            return TRUE;
        }
        return SetItemText(index, source);
    }
    const ListItem& item = m_items[index];
    UINT changed = 0;
    bool text_callback = item.text_callback;
    std::u16string text = item.text;
    if (source->mask & LVIF_TEXT) {
        text_callback = IsCallback(source->pszText);
        // A null text with LVIF_TEXT set clears the item's text.
        text = (text_callback || !source->pszText) ? std::u16string() : source->pszText;
        if (text_callback != item.text_callback || text != item.text) {
            changed |= LVIF_TEXT;
        }
    }
    if ((source->mask & LVIF_IMAGE) && source->iImage != item.image) {
        changed |= LVIF_IMAGE;
    }
    if ((source->mask & LVIF_PARAM) && source->lParam != item.param) {
        changed |= LVIF_PARAM;
    }
    if ((source->mask & LVIF_INDENT) && source->iIndent != item.indent) {
        changed |= LVIF_INDENT;
    }
    UINT old_state = item.state;
    UINT new_state = old_state;
    if (source->mask & LVIF_STATE) {
        // Bits outside the mask keep their value: a focused and selected item with mask
        // LVIS_SELECTED and state 0 stays focused and loses its selection.
        new_state = (old_state & ~source->stateMask) | (source->state & source->stateMask);
        if (new_state != old_state) {
            changed |= LVIF_STATE;
        }
    }
    if (changed == 0) {
        return TRUE;
    }
    if (changed == LVIF_STATE) {
        // new_state is already merged with the old bits, so the full mask passes it on unchanged.
        return ChangeItemState(index, new_state, 0xFFFFFFFF) ? TRUE : FALSE;
    }
    // The notifications carry states only when the state is among the changes; otherwise both are
    // 0.
    UINT reported_new = (changed & LVIF_STATE) ? new_state : 0;
    UINT reported_old = (changed & LVIF_STATE) ? old_state : 0;
    if (NotifyListView(LVN_ITEMCHANGING, index, 0, reported_new, reported_old, changed, POINT{},
                       item.param) ||
        Dead() || index >= Count()) {
        return FALSE;
    }
    // Looked up again, as the handler may have changed the list; the reference taken before the
    // notification must not be used from here on.
    ListItem& target = m_items[index];
    if (changed & LVIF_TEXT) {
        int old_width = target.label_width;
        target.text = std::move(text);
        target.text_callback = text_callback;
        target.label_width = -1;
        // Keeps the known maximum without measuring every label. With a maximum of 80, a label
        // going from 50 to 90 raises it to 90, and one going from 50 to 60 leaves it. One going
        // from 80 to 60 makes it unknown, because another label may be 70 wide.
        if (m_max_label_width >= 0) {
            int width = LabelWidth(index);
            if (width >= m_max_label_width) {
                m_max_label_width = width;
            } else if (old_width >= m_max_label_width) {
                m_max_label_width = -1;
            }
        }
        InvalidateLayout();
    }
    if (changed & LVIF_IMAGE) {
        m_items[index].image = source->iImage;
    }
    if (changed & LVIF_PARAM) {
        m_items[index].param = source->lParam;
    }
    if (changed & LVIF_INDENT) {
        m_items[index].indent = std::max(0, source->iIndent);
    }
    InvalidateItem(index);
    // The state comes last, after the other fields are written, because its side effects notify
    // the parent, which then finds the item complete. If the window or the item is gone
    // afterwards, no LVN_ITEMCHANGED follows.
    if ((changed & LVIF_STATE) && !ApplyState(index, new_state)) {
        return FALSE;
    }
    NotifyListView(LVN_ITEMCHANGED, index, 0, reported_new, reported_old, changed, POINT{},
                   m_items[index].param);
    return Dead() ? FALSE : TRUE;
}

BOOL ListView::SetItemText(int index, const LVITEMW* source) {
    if (!source || index < 0 || index >= Count() || source->iSubItem < 0) {
        return FALSE;
    }
    // The item's own text takes the route through SetItem and so can be refused and is reported.
    // Sub-item text is written directly below, without notifications.
    if (source->iSubItem == 0) {
        LVITEMW item;
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = source->pszText;
        return SetItem(&item);
    }
    // Sub-items belong to columns: a sub-item without its column is refused.
    int sub = source->iSubItem;
    if (sub >= ColumnCount()) {
        return FALSE;
    }
    ListItem& item = m_items[index];
    // Grows the vector just far enough: setting sub-item 3 on an item with none makes three
    // entries, of which the first two stay empty.
    if (static_cast<int>(item.sub_items.size()) < sub) {
        item.sub_items.resize(static_cast<std::size_t>(sub));
    }
    SubItem& target = item.sub_items[sub - 1];
    target.callback = IsCallback(source->pszText);
    target.text = (target.callback || !source->pszText) ? std::u16string() : source->pszText;
    InvalidateItem(index);
    return TRUE;
}

UINT ListView::GetItemState(int index, UINT mask) const {
    if (index < 0 || index >= Count()) {
        return 0;
    }
    return m_items[index].state & mask;
}

// ---------------------------------------------------------------------------------------
// States and selection.

bool ListView::ChangeItemState(int index, UINT state, UINT mask) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    UINT old_state = m_items[index].state;
    UINT new_state = (old_state & ~mask) | (state & mask);
    if (new_state == old_state) {
        return true;
    }
    if (NotifyListView(LVN_ITEMCHANGING, index, 0, new_state, old_state, LVIF_STATE, POINT{},
                       m_items[index].param) ||
        Dead() || index >= Count()) {
        return false;
    }
    // The handler may itself have changed the item, so the old state is read again and the mask
    // applied anew. Bits outside the mask that the handler set are thereby kept and not
    // overwritten with the earlier value.
    old_state = m_items[index].state;
    new_state = (old_state & ~mask) | (state & mask);
    if (!ApplyState(index, new_state)) {
        return false;
    }
    NotifyListView(LVN_ITEMCHANGED, index, 0, new_state, old_state, LVIF_STATE, POINT{},
                   m_items[index].param);
    return !Dead();
}

// Makes an announced state change: the state, the selected count, and the side effects with
// their own notifications (single selection, the focus leaving its old item, which also
// scrolls the new one into view). False when the window or the item went away meanwhile.
bool ListView::ApplyState(int index, UINT new_state) {
    UINT old_state = m_items[index].state;
    // Stored before any side effect: DeselectAll below stops early when it sees that this item is
    // the only selected one, and handlers that query the item get its new state.
    m_items[index].state = new_state;
    bool was_selected = old_state & LVIS_SELECTED;
    bool now_selected = new_state & LVIS_SELECTED;
    // Adds 1 when the item becomes selected, takes 1 away when it stops being so, and adds 0
    // otherwise. The shortcuts in DeselectAll and GetNextItem depend on this count being exact.
    m_selected_count += static_cast<int>(now_selected) - static_cast<int>(was_selected);
    InvalidateItem(index);
    if (now_selected && !was_selected && (m_style & LVS_SINGLESEL)) {
        DeselectAll(index);
        if (Dead() || index >= Count()) {
            return false;
        }
    }
    if ((new_state & LVIS_FOCUSED) && !(old_state & LVIS_FOCUSED)) {
        if (m_focused >= 0 && m_focused != index) {
            // Runs ApplyState for the old item, which sets m_focused to -1 on the way. The new
            // index is therefore stored after this call, not before.
            ChangeItemState(m_focused, 0, LVIS_FOCUSED);
            if (Dead() || index >= Count()) {
                return false;
            }
        }
        m_focused = index;
        // The first item to get the focus also becomes the start of a later Shift selection,
        // unless a mark exists already.
        if (m_selection_mark < 0) {
            m_selection_mark = index;
        }
        EnsureVisible(index, false);
    } else if (!(new_state & LVIS_FOCUSED) && m_focused == index) {
        m_focused = -1;
    }
    return true;
}

// Index -1 applies the change to every item; selecting all is refused in a single-selection
// list, and focusing all is always refused.
BOOL ListView::SetItemState(int index, const LVITEMW* source) {
    if (!source) {
        return FALSE;
    }
    if (index == -1) {
        // Only bits present in both state and mask would be set. Clearing the focus or selection
        // of all items therefore passes the test below.
        UINT set = source->state & source->stateMask;
        if ((set & LVIS_FOCUSED) || ((set & LVIS_SELECTED) && (m_style & LVS_SINGLESEL))) {
            return FALSE;
        }
        // A refusal for one item does not stop the others, and the answer is still TRUE as long as
        // the window exists.
        for (int i = 0; i < Count() && !Dead(); ++i) {
            ChangeItemState(i, source->state, source->stateMask);
        }
        return Dead() ? FALSE : TRUE;
    }
    if (index < 0 || index >= Count()) {
        return FALSE;
    }
    return ChangeItemState(index, source->state, source->stateMask) ? TRUE : FALSE;
}

// Leaves `except` alone; a negative value spares no item. Each item goes through ChangeItemState,
// so the parent may keep some of them selected.
void ListView::DeselectAll(int except) {
    for (int i = 0; i < Count() && !Dead(); ++i) {
        // Ends the walk as soon as nothing is left to do, which in a long list with few selected
        // items saves most of the steps. Tested on every pass, as each change lowers the count.
        if (m_selected_count <= 0 ||
            (m_selected_count == 1 && except >= 0 && (GetItemState(except, LVIS_SELECTED) != 0))) {
            return;
        }
        if (i != except && (m_items[i].state & LVIS_SELECTED)) {
            ChangeItemState(i, 0, LVIS_SELECTED);
        }
    }
}

void ListView::SelectOnly(int index) {
    // The others go first, so that the new item's own notifications arrive when the rest of the
    // selection is already gone.
    DeselectAll(index);
    if (Dead()) {
        return;
    }
    // Selection and focus are set in one change, so the parent is asked about this item once and
    // hears of one change.
    ChangeItemState(index, kSelectionStates, kSelectionStates);
    if (!Dead()) {
        m_selection_mark = index;
    }
}

void ListView::SetFocusItem(int index) {
    ChangeItemState(index, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Selects from the mark to `index` and moves the focus there, but leaves the mark where it is. A
// following Shift-click or Shift-arrow thus stretches or shrinks the same range from the same
// start.
void ListView::SelectRange(int index, bool keep_others) {
    if (index < 0 || index >= Count()) {
        return;
    }
    int mark = m_selection_mark;
    // Without a usable mark the range is the one item, which becomes the mark for the next range.
    if (mark < 0 || mark >= Count()) {
        mark = index;
        m_selection_mark = index;
    }
    // The icon views select the rectangle of rows and columns between the two items.
    auto in_range = [&](int i) {
        if (m_view == View::kReport || m_view == View::kList) {
            return i >= std::min(mark, index) && i <= std::max(mark, index);
        }
        // With 4 items per row, mark 1 and index 6 are at row 0, column 1 and row 1, column 2, so
        // items 1, 2, 5 and 6 are in range. The report and list views would take 1 through 6.
        int per_row = std::max(1, EnsureLayout().per_line);
        int row = i / per_row, col = i % per_row;
        int r0 = mark / per_row, c0 = mark % per_row;
        int r1 = index / per_row, c1 = index % per_row;
        return row >= std::min(r0, r1) && row <= std::max(r0, r1) && col >= std::min(c0, c1) &&
               col <= std::max(c0, c1);
    };
    for (int i = 0; i < Count() && !Dead(); ++i) {
        bool selected = m_items[i].state & LVIS_SELECTED;
        if (in_range(i)) {
            // Items that are already as wanted are passed over, so extending a range notifies only
            // for the items that change.
            if (!selected) {
                ChangeItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            }
        } else if (selected && !keep_others) {
            ChangeItemState(i, 0, LVIS_SELECTED);
        }
    }
    if (!Dead()) {
        SetFocusItem(index);
    }
}

// -1 removes the mark; any other index outside the list leaves it as it was. The answer is the
// previous mark in each case.
int ListView::SetSelectionMark(int index) {
    int old = m_selection_mark;
    m_selection_mark = (index >= -1 && index < Count()) ? index : old;
    return old;
}

// Two kinds of search: with a direction flag it steps from neighbour to neighbour as the view lays
// the items out, otherwise it goes through the indices after `start`. Either way the start item
// itself is not tested first.
int ListView::GetNextItem(int start, UINT flags) {
    UINT states = StatesOfNextFlags(flags);
    UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
    if (direction) {
        int index = start;
        // Bounds the walk by the number of items, so it ends even if the neighbours should lead
        // round in a circle.
        for (int guard = 0; guard <= Count(); ++guard) {
            index = Neighbour(index, direction);
            if (index < 0) {
                return -1;
            }
            if ((m_items[index].state & states) == states) {
                return index;
            }
        }
        return -1;
    }
    // At most one item is the focused one, so its index answers the question without a walk. A
    // start of -1 finds it wherever it is.
    if (states == LVIS_FOCUSED) {
        return m_focused > start ? m_focused : -1;
    }
    if ((states & LVIS_SELECTED) && m_selected_count == 0) {
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < Count(); ++i) {
        if ((m_items[i].state & states) == states) {
            return i;
        }
    }
    return -1;
}

// Searches after `start` (from the first item for -1), with LVFI_WRAP on round to `start`.
int ListView::FindItem(int start, const LVFINDINFOW* find) {
    if (!find || Count() == 0) {
        return -1;
    }
    bool by_param = find->flags & LVFI_PARAM;
    bool by_text = (find->flags & LVFI_STRING) || (find->flags & (LVFI_PARTIAL | LVFI_SUBSTRING));
    if (!by_param && (!by_text || !find->psz)) {
        return -1;
    }
    // Both flags mean the same here: the item's text has to begin with the wanted text. They also
    // make it a text search without LVFI_STRING.
    bool partial = find->flags & (LVFI_PARTIAL | LVFI_SUBSTRING);
    std::u16string_view wanted = find->psz ? std::u16string_view(find->psz) : u"";
    int first = std::max(start + 1, 0);
    int count = Count();
    // With 5 items and start 2, a plain search looks at 3 and 4, while a wrapping one looks at 3,
    // 4, 0, 1 and 2, the start item last. Starting from the last item without wrapping leaves 0
    // steps.
    int steps = (find->flags & LVFI_WRAP) ? count : count - first;
    for (int step = 0; step < steps; ++step) {
        int i = (first + step) % count;
        if (by_param) {
            if (m_items[i].param == find->lParam) {
                return i;
            }
            continue;
        }
        std::u16string text = ItemText(i, 0);
        // A different count means that the handler inserted or deleted items, so the indices
        // computed from the old count no longer hold and the search gives up.
        if (Dead() || count != Count()) {
            return -1;
        }
        if (partial ? base::StartsWithNoCase(text, wanted) : base::EqualsNoCase(text, wanted)) {
            return i;
        }
    }
    return -1;
}

// The comparison sees the items where they were before sorting began (LVM_SORTITEMSEX passes
// those indices, and the parent may read the items by them); the items move once, at the end.
// The sort is a merge sort, which stays safe with a comparison that is not a strict order.
BOOL ListView::SortItems(PFNLVCOMPARE compare, LPARAM param, bool by_index) {
    if (!compare) {
        return FALSE;
    }
    int count = Count();
    // The sort arranges these indices, not the items: afterwards order[k] is the old index of the
    // item that belongs at place k.
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Copied beforehand, so that the comparison by parameter does not read m_items while the
    // parent's function may be changing it.
    std::vector<LPARAM> params(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        params[static_cast<std::size_t>(i)] = m_items[i].param;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return by_index ? compare(a, b, param) < 0
                        : compare(params[static_cast<std::size_t>(a)],
                                  params[static_cast<std::size_t>(b)], param) < 0;
    });
    // Tested before the first item is moved, so a failed sort leaves the list in its old order.
    if (Dead() || Count() != count) {
        return FALSE;  // the comparison changed the list under the sort
    }
    std::vector<ListItem> sorted;
    sorted.reserve(m_items.size());
    std::vector<int> new_index(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        int from = order[static_cast<std::size_t>(k)];
        // The reverse of `order`, from old place to new. For order 2, 0, 1 it holds 1, 2, 0, so a
        // focus on old item 2 ends up at 0.
        new_index[static_cast<std::size_t>(from)] = k;
        sorted.push_back(std::move(m_items[from]));
    }
    m_items = std::move(sorted);
    auto moved = [&](int index) {
        return index >= 0 && index < count ? new_index[static_cast<std::size_t>(index)] : index;
    };
    // Each item carries its state bits along, so the selected count stays right and only the two
    // indices have to follow. No notification is sent, since the same items keep focus and mark.
    m_focused = moved(m_focused);
    m_selection_mark = moved(m_selection_mark);
    InvalidateAll();
    return TRUE;
}

}  // namespace controls::detail
