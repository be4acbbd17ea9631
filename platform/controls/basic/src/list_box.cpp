// The "ListBox" class, and the drop-down list of combo boxes ("ComboLBox").
//
// Selection by mode:
//   | mode            | click            | Shift+click        | Ctrl+click | arrows            |
//   | single          | select           | select             | select     | move and select   |
//   | LBS_MULTIPLESEL | toggle           | toggle             | toggle     | move the caret    |
//   | LBS_EXTENDEDSEL | select only this | range from anchor  | toggle     | select (Shift: range)
//   |
// A press captures the mouse; dragging moves the selection (single, extended); the release
// sends LBN_SELCHANGE once. Keys that change the selection send it each time.
// The rows scroll by keys, the wheel and a list created with WS_VSCROLL by its vertical scroll
// bar (controls/nonclient_scroll_bars.h), shown while there are more rows than fit. A combo's
// dropped list holds the capture, so its presses on the bar arrive as client messages and are
// passed to the bar by hand; the capture comes back to the list after a thumb drag.
//
// Left out: multi-column lists, variable-height owner-drawn rows, LBS_NODATA, tab stops,
// LB_DIR/LB_ADDFILE, WM_VKEYTOITEM/WM_CHARTOITEM and WM_COMPAREITEM (sorted lists compare
// their strings ignoring case).

#include <algorithm>

#include "base/text.h"
#include "control_util.h"
#include "controls/basic_controls.h"
#include "controls/control_paint.h"
#include "controls/dialog_codes.h"
#include "controls/list_box.h"
#include "controls/nonclient_scroll_bars.h"
#include "list_box_internal.h"
#include "procs.h"

namespace controls::detail {
namespace {

// A pause longer than this between two characters starts a new type-ahead prefix in OnChar.
constexpr DWORD kTypeAheadMs = 1000;

// One row. It is stored by value in a vector, so inserting or erasing rows invalidates references
// to it; the code refers to rows by index.
struct ListItem {
    std::u16string text;
    ULONG_PTR data = 0;
    // Single-selection lists leave this alone and use ListBoxState::selected instead; IsSelected
    // picks the right one.
    bool selected = false;  // multiple and extended selection
};

// The state of one list window. Row indices are zero-based, with -1 for none, and have to be moved
// along when rows are inserted or deleted.
struct ListBoxState {
    HWND hwnd = nullptr;
    std::vector<ListItem> items;
    // Selection: the selected row of a single-selection list, the caret (focus row) and the
    // anchor of a range.
    int selected = -1;
    // In a single-selection list, inserting and deleting rows set this back to the selected row;
    // with multiple selection it moves on its own.
    int caret = -1;
    // The fixed end of a Shift range. It stays put while the other end moves, so a range can grow,
    // shrink and turn round.
    int anchor = -1;
    // View.
    int top = 0;
    // One height for all rows, in pixels; painting, hit testing and scrolling all compute
    // positions from it.
    int item_height = 0;
    HFONT font = nullptr;
    // Interaction.
    bool focused = false;
    // A press on the rows is in progress. A combo's list sets it only for presses inside its
    // client area, and OnLButtonUp relies on that.
    bool captured = false;
    // The characters of the current type-ahead, including those that found no row.
    std::u16string typed;
    DWORD typed_at = 0;
    // The combo box whose drop-down list this is.
    HWND combo = nullptr;
    // The vertical scroll bar, when the list was created with WS_VSCROLL.
    bool vscroll = false;
    // Set while UpdateBar runs, so that a message caused by showing or hiding the bar does not
    // start a second update inside the first.
    bool updating_bar = false;
    NonClientScrollBars bar;
};

int Count(const ListBoxState& s) {
    return static_cast<int>(s.items.size());
}

DWORD StyleOf(const ListBoxState& s) {
    return Style(s.hwnd);
}

bool MultiSel(const ListBoxState& s) {
    // Covers both multiple and extended selection; code that treats them differently tests the
    // style itself.
    return (StyleOf(s) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool OwnerDraw(const ListBoxState& s) {
    return (StyleOf(s) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool HasStrings(const ListBoxState& s) {
    // An owner-drawn list without LBS_HASSTRINGS keeps only the caller's value for each row, in
    // data, and its text stays empty.
    return !OwnerDraw(s) || (StyleOf(s) & LBS_HASSTRINGS);
}

bool Valid(const ListBoxState& s, long index) {
    return index >= 0 && index < Count(s);
}

bool IsSelected(const ListBoxState& s, int index) {
    if (!Valid(s, index))
        return false;
    return MultiSel(s) ? s.items[static_cast<std::size_t>(index)].selected : s.selected == index;
}

// What owner-drawn rows report: the combo's id and kind when this is a combo's list.
HWND DrawTarget(const ListBoxState& s) {
    // The parent of the combo or of the plain list, which is the window that draws the rows and
    // hears of their deletion.
    return GetParent(s.combo ? s.combo : s.hwnd);
}

int ClientHeight(const ListBoxState& s) {
    RECT r = ClientRect(s.hwnd);
    return r.bottom - r.top;
}

int PageSize(const ListBoxState& s) {
    // Counts whole rows only, and at least one: a client height of 100 with rows of 16 gives 6.
    // The inner max keeps a height of 0 from being a divisor.
    return std::max(1, ClientHeight(s) / std::max(1, s.item_height));
}

void InvalidateItem(ListBoxState& s, int index) {
    if (!Valid(s, index))
        return;
    RECT r = ClientRect(s.hwnd);
    // Rows above the top get a negative position and rows below the view one past the client area,
    // so invalidating a hidden row paints nothing.
    r.top = (index - s.top) * s.item_height;
    r.bottom = r.top + s.item_height;
    InvalidateRect(s.hwnd, &r, FALSE);
}

void SetTop(ListBoxState& s, int top) {
    // The last page stays full: 20 rows with 6 to a page allow a top of at most 14. A list that
    // fits stays at 0.
    int max_top = std::max(0, Count(s) - PageSize(s));
    top = std::clamp(top, 0, max_top);
    if (top != s.top) {
        s.top = top;
        // The top row and the bar's position change together here, so code that scrolls should go
        // through this method.
        s.bar.SetPos(s.hwnd, ScrollBar::kVertical, top);
        InvalidateRect(s.hwnd, nullptr, FALSE);
    }
}

// Shows the bar while rows are hidden, and gives it the rows' range. Showing or hiding it
// changes the client width only, so the page (and the range) stay as they were.
void UpdateBar(ListBoxState& s) {
    if (!s.vscroll || s.updating_bar)
        return;
    s.updating_bar = true;
    // The range ends at the last row's index, with the page in rows, so the bar's position is the
    // top row itself.
    ScrollRange rows{0, Count(s) - 1, PageSize(s), s.top};
    // Besides a changed range, a WS_VSCROLL style that no longer agrees with the bar calls for an
    // update.
    if (!(s.bar.Range(ScrollBar::kVertical) == rows) ||
        s.bar.Visible(ScrollBar::kVertical) != ((StyleOf(s) & WS_VSCROLL) != 0)) {
        s.bar.Update(s.hwnd, rows, ScrollRange{}, true, false);
    }
    s.updating_bar = false;
}

// WM_VSCROLL from the bar (or sent by anyone): lines, pages, the dragged thumb, the ends.
void OnVScroll(ListBoxState& s, WORD request) {
    switch (request) {
        case SB_LINEUP:
            SetTop(s, s.top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(s, s.top + 1);
            break;
        case SB_PAGEUP:
            SetTop(s, s.top - PageSize(s));
            break;
        case SB_PAGEDOWN:
            SetTop(s, s.top + PageSize(s));
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Asks the bar for the thumb's position rather than reading it from the message, where
            // it would have only 16 bits.
            SetTop(s, s.bar.TrackPos(ScrollBar::kVertical));
            break;
        case SB_TOP:
            SetTop(s, 0);
            break;
        case SB_BOTTOM:
            // One past the last row is deliberate shorthand: SetTop cuts it to the last full page.
            SetTop(s, Count(s));
            break;
        default:
            break;
    }
}

// A dropped combo list's press outside its client area: on its bar, the bar's.
bool ComboBarPress(ListBoxState& s, POINT client) {
    if (!s.bar.Visible(ScrollBar::kVertical))
        return false;
    POINT screen = client;
    ClientToScreen(s.hwnd, &screen);
    RECT window{};
    GetWindowRect(s.hwnd, &window);
    // The bar's geometry is relative to the window's corner, not the client's, so the point goes
    // from client to screen to window coordinates.
    POINT in_window{screen.x - window.left, screen.y - window.top};
    RECT bar = s.bar.Geometry(s.hwnd, ScrollBar::kVertical).bar;
    if (!PtInRect(&bar, in_window))
        return false;
    // Hands the press over as the non-client message would have, with the hit code and the point
    // in screen coordinates.
    s.bar.OnNcButtonDown(s.hwnd, static_cast<WPARAM>(HTVSCROLL), screen);
    return true;
}

void MakeVisible(ListBoxState& s, int index) {
    if (!Valid(s, index))
        return;
    // Scrolls no further than needed. With top 3 and a page of 5, rows 3 to 7 are in view; row 8
    // moves the top to 4, and row 2 moves it to 2.
    if (index < s.top) {
        SetTop(s, index);
    } else if (index >= s.top + PageSize(s)) {
        SetTop(s, index - PageSize(s) + 1);
    }
}

void SetCaret(ListBoxState& s, int index) {
    // Nothing happens when the caret is already on the row, so a caret that was scrolled out of
    // sight is not brought back by setting it again.
    if (s.caret == index)
        return;
    InvalidateItem(s, s.caret);
    s.caret = index;
    InvalidateItem(s, s.caret);
    MakeVisible(s, index);
}

void SelectSingle(ListBoxState& s, int index) {
    // An index of -1 clears the selection and the caret; the helpers it calls ignore invalid rows.
    if (s.selected != index) {
        InvalidateItem(s, s.selected);
        s.selected = index;
        InvalidateItem(s, index);
    }
    SetCaret(s, index);
}

void SetItemSelected(ListBoxState& s, int index, bool on) {
    // There is no range check, so callers must pass a valid row.
    ListItem& item = s.items[static_cast<std::size_t>(index)];
    if (item.selected != on) {
        item.selected = on;
        InvalidateItem(s, index);
    }
}

// Extended selection: exactly the rows from a to b.
void SelectRange(ListBoxState& s, int a, int b, bool keep_others) {
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    for (int i = 0; i < Count(s); ++i) {
        bool in = i >= lo && i <= hi;
        // With keep_others the rows outside the range keep their state, as for Ctrl+Shift;
        // otherwise they are deselected, leaving just the range.
        if (in || !keep_others) {
            SetItemSelected(s, i, in);
        }
    }
}

// A fingerprint of the selection, to tell whether a key changed it.
std::vector<int> Selection(const ListBoxState& s) {
    std::vector<int> out;
    if (!MultiSel(s)) {
        out.push_back(s.selected);
    } else {
        for (int i = 0; i < Count(s); ++i) {
            if (s.items[static_cast<std::size_t>(i)].selected)
                out.push_back(i);
        }
    }
    // The caret is part of the fingerprint, so an arrow key that only moves the caret in a
    // multiple-selection list also counts as a change and sends LBN_SELCHANGE.
    out.push_back(s.caret);
    return out;
}

// A combo's list tells its combo (its owner is the combo's top-level window, as pop-ups are
// owned by top-levels); a plain list tells its parent.
void NotifyOwner(ListBoxState& s, WORD code) {
    if (s.combo) {
        SendMessageW(s.combo, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ControlId(s.hwnd)), code),
                     reinterpret_cast<LPARAM>(s.hwnd));
    } else {
        NotifyParent(s.hwnd, code);
    }
}

void NotifySelChange(ListBoxState& s) {
    // A combo is told whether or not the list has LBS_NOTIFY, because it acts on this message.
    if ((StyleOf(s) & LBS_NOTIFY) || s.combo) {
        NotifyOwner(s, LBN_SELCHANGE);
    }
}

// --- items ---

int InsertItem(ListBoxState& s, long index, LPARAM lp) {
    ListItem item;
    if (HasStrings(s)) {
        item.text = lp ? std::u16string(reinterpret_cast<LPCWSTR>(lp)) : std::u16string();
    } else {
        item.data = static_cast<ULONG_PTR>(lp);
    }
    // A negative index means "choose the place": the sorted position with LBS_SORT, otherwise the
    // end.
    if (index < 0) {
        index = Count(s);
        if ((StyleOf(s) & LBS_SORT) && HasStrings(s)) {
            // Finds the first row that sorts after the new text, so equal strings stay in the
            // order they were added: "b" added to "a", "B", "c" goes to index 2. This needs the
            // rows to be in order already.
            auto at = std::upper_bound(s.items.begin(), s.items.end(), item.text,
                                       [](const std::u16string& text, const ListItem& other) {
                                           return base::CompareNoCase(text, other.text) < 0;
                                       });
            index = static_cast<long>(at - s.items.begin());
        }
    }
    // An index equal to the count is allowed and appends; only a greater one is refused.
    if (index > Count(s)) {
        return static_cast<int>(LB_ERR);
    }
    s.items.insert(s.items.begin() + index, std::move(item));
    // The indices stay with their rows: with row 2 selected, an insertion at 1 makes it row 3. The
    // value -1 is below any index and stays.
    if (s.selected >= index)
        ++s.selected;
    if (s.caret >= index && s.caret >= 0 && MultiSel(s))
        ++s.caret;
    if (s.anchor >= index)
        ++s.anchor;
    if (!MultiSel(s))
        s.caret = s.selected;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return static_cast<int>(index);
}

void SendDeleteItem(ListBoxState& s, int index) {
    // Only owner-drawn lists announce deleted rows, so that the owner can free what the row's data
    // refers to.
    if (!OwnerDraw(s))
        return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(ControlId(s.combo ? s.combo : s.hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.hwndItem = s.combo ? s.combo : s.hwnd;
    dis.itemData = s.items[static_cast<std::size_t>(index)].data;
    if (HWND target = DrawTarget(s)) {
        SendMessageW(target, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
}

LRESULT DeleteItem(ListBoxState& s, long index) {
    if (!Valid(s, index))
        return LB_ERR;
    int i = static_cast<int>(index);
    // Must come before the erase, since the message carries the row's data.
    SendDeleteItem(s, i);
    s.items.erase(s.items.begin() + i);
    auto shift = [i](int& v) {
        // The deleted row's index becomes -1, and later ones move down by one.
        if (v == i)
            v = -1;
        else if (v > i)
            --v;
    };
    shift(s.selected);
    shift(s.anchor);
    if (MultiSel(s)) {
        // The caret keeps its index and so lands on the row that moved up. If it was on the last
        // row it steps back: deleting row 4 of 5 leaves it at 3, and deleting the only row leaves
        // it at -1.
        if (s.caret > i || (s.caret == i && s.caret >= Count(s)))
            --s.caret;
    } else {
        s.caret = s.selected;
    }
    // With fewer rows the old top may be too far down; setting it again brings it back within
    // range.
    SetTop(s, s.top);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return Count(s);
}

void ResetContent(ListBoxState& s) {
    // The owner hears about each row while the items still exist; the vector is cleared only
    // afterwards.
    for (int i = 0; i < Count(s); ++i)
        SendDeleteItem(s, i);
    s.items.clear();
    s.selected = s.caret = s.anchor = -1;
    // Sets the top directly instead of through SetTop, so the bar's position has to be reset by
    // hand as well.
    s.top = 0;
    s.bar.SetPos(s.hwnd, ScrollBar::kVertical, 0);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

LRESULT Find(const ListBoxState& s, long start, LPCWSTR text, bool exact) {
    if (!text || Count(s) == 0)
        return LB_ERR;
    std::u16string_view wanted(text);
    int n = Count(s);
    // The search begins after start and wraps round, looking at start itself last. With 5 rows and
    // start 3 the order is 4, 0, 1, 2, 3. An invalid start such as -1 begins at row 0.
    int first = (start < 0 || start >= n) ? 0 : static_cast<int>(start) + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const ListItem& item = s.items[static_cast<std::size_t>(i)];
        if (!HasStrings(s)) {
            if (item.data == reinterpret_cast<ULONG_PTR>(text))
                return i;
            continue;
        }
        std::u16string_view have(item.text);
        // Both forms ignore case; the prefix form first checks the length, as a shorter row cannot
        // match.
        if (exact ? base::EqualsNoCase(have, wanted)
                  : (have.size() >= wanted.size() &&
                     base::EqualsNoCase(have.substr(0, wanted.size()), wanted))) {
            return i;
        }
    }
    return LB_ERR;
}

LRESULT GetText(const ListBoxState& s, long index, LPWSTR buffer) {
    if (!Valid(s, index))
        return LB_ERR;
    const ListItem& item = s.items[static_cast<std::size_t>(index)];
    // Without strings the caller gets the bytes of the row's value, 4 characters' worth on a
    // 64-bit build, with no terminator, and the size in bytes as the result.
    if (!HasStrings(s)) {
        if (buffer)
            std::copy_n(reinterpret_cast<const WCHAR*>(&item.data), sizeof(ULONG_PTR) / 2, buffer);
        return static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    // The buffer must hold the text and a terminator, one more than LB_GETTEXTLEN reports.
    if (buffer) {
        std::copy(item.text.begin(), item.text.end(), buffer);
        buffer[item.text.size()] = 0;
    }
    return static_cast<LRESULT>(item.text.size());
}

// --- painting ---

void PaintItem(ListBoxState& s, HDC hdc, int index, const RECT& r) {
    bool selected = IsSelected(s, index);
    // A combo's list shows only its selection, never a focus rectangle.
    bool focus = s.focused && index == s.caret && !s.combo;
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    const ListItem& item = s.items[static_cast<std::size_t>(index)];
    // The owner draws the whole row, including selection and focus, from the state flags; only the
    // background has been filled before.
    if (OwnerDraw(s)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(ControlId(s.combo ? s.combo : s.hwnd));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState =
            (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = s.combo ? s.combo : s.hwnd;
        dis.hDC = hdc;
        dis.rcItem = r;
        dis.itemData = item.data;
        if (HWND target = DrawTarget(s)) {
            SendMessageW(target, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        }
        return;
    }
    COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (selected) {
        // The focused (or dropped) list shows the selection in the highlight colours; an
        // unfocused one in a lighter tint with the normal text colour.
        bool strong = s.focused || s.combo;
        COLORREF band =
            strong ? GetSysColor(COLOR_HIGHLIGHT)
                   : BlendColor(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), 25);
        HBRUSH brush = CreateSolidBrush(band);
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
        if (strong)
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    SetTextColor(hdc, text);
    SetBkMode(hdc, TRANSPARENT);
    RECT tr = r;
    tr.left += 2;
    // DT_NOPREFIX keeps an ampersand in a row's text visible instead of turning it into an
    // underline.
    DrawTextW(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &tr,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (focus) {
        DrawFocusRectangle(hdc, r);
    }
}

LRESULT OnPaint(ListBoxState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    HDC hdc = paint.dc();
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    HBRUSH background = ParentCtlColor(s.combo ? s.combo : s.hwnd, hdc, WM_CTLCOLORLISTBOX);
    RECT client = ClientRect(s.hwnd);
    int y = 0;
    // Goes on until the bottom edge, so a last row that is only partly in view is painted too.
    for (int i = s.top; i < Count(s) && y < client.bottom; ++i, y += s.item_height) {
        RECT r{client.left, y, client.right, y + s.item_height};
        FillRect(hdc, &r, background);
        PaintItem(s, hdc, i, r);
    }
    // WM_ERASEBKGND does no erasing, so the space below the last row has to be filled here or old
    // pixels would remain.
    if (y < client.bottom) {
        RECT rest{client.left, y, client.right, client.bottom};
        FillRect(hdc, &rest, background);
    }
    // An empty list shows its focus where the first row would be.
    if (s.focused && Count(s) == 0 && !s.combo) {
        RECT r{client.left, 0, client.right, s.item_height};
        DrawFocusRectangle(hdc, r);
    }
    SelectObject(hdc, old_font);
    return 0;
}

// --- input ---

int ItemAt(const ListBoxState& s, POINT pt) {
    // A point above the list gives the row before the top one, so dragging upwards scrolls. The
    // result may be -1 or beyond the last row; callers check or clamp it. With top 10 and rows of
    // 16, y = 40 gives row 12.
    if (pt.y < 0)
        return s.top - 1;
    return s.top + pt.y / std::max(1, s.item_height);
}

void MouseSelect(ListBoxState& s, int index, WPARAM keys, bool first_press) {
    if (!Valid(s, index))
        return;
    DWORD style = StyleOf(s);
    if (style & LBS_NOSEL)
        return;
    if (!MultiSel(s)) {
        SelectSingle(s, index);
        return;
    }
    if (style & LBS_MULTIPLESEL) {
        // Toggles on the press only; toggling on later calls would flip the row back and forth.
        if (first_press) {
            SetItemSelected(s, index, !s.items[static_cast<std::size_t>(index)].selected);
        }
        SetCaret(s, index);
        return;
    }
    // Extended.
    if (first_press && (keys & MK_CONTROL) && !(keys & MK_SHIFT)) {
        // Ctrl+click changes this row alone and makes it the anchor for a later Shift+click.
        SetItemSelected(s, index, !s.items[static_cast<std::size_t>(index)].selected);
        s.anchor = index;
    } else if ((keys & MK_SHIFT) && s.anchor >= 0) {
        // The anchor stays where it is, so ranges turn about it: from anchor 3, Shift+click on 6
        // selects 3 to 6, and then on 1 selects 1 to 3. Adding Ctrl keeps the rows outside.
        SelectRange(s, s.anchor, index, (keys & MK_CONTROL) != 0);
    } else if (first_press) {
        s.anchor = index;
        SelectRange(s, index, index, false);
    } else {
        SelectRange(s, s.anchor, index, false);
    }
    SetCaret(s, index);
}

LRESULT OnLButtonDown(ListBoxState& s, POINT pt, WPARAM keys) {
    if (s.combo) {
        RECT client = ClientRect(s.hwnd);
        // The bar is outside the client area too, so it has to be tried before the press is taken
        // as one that closes the list.
        if (!PtInRect(&client, pt) && ComboBarPress(s, pt))
            return 0;
        if (!PtInRect(&client, pt)) {
            // The combo gets the point in screen coordinates, which do not depend on this window.
            POINT screen = pt;
            ClientToScreen(s.hwnd, &screen);
            SendMessageW(s.combo, kComboListCancel, 0, PointToLParam(screen));
            return 0;
        }
        s.captured = true;
        // The keys are passed as 0, so Shift and Ctrl mean nothing in a dropped list.
        MouseSelect(s, ItemAt(s, pt), 0, true);
        return 0;
    }
    if (GetFocus() != s.hwnd)
        SetFocus(s.hwnd);
    // Taking the focus runs the parent's handlers, which may destroy this window, and its state
    // with it.
    if (!IsWindow(s.hwnd))
        return 0;
    MouseSelect(s, ItemAt(s, pt), keys, true);
    s.captured = true;
    SetCapture(s.hwnd);
    return 0;
}

LRESULT OnMouseMove(ListBoxState& s, POINT pt, WPARAM keys) {
    if (s.combo) {
        // A dropped list follows the pointer whether or not the button is down.
        RECT client = ClientRect(s.hwnd);
        // Outside the rows the selection stays on the last one the pointer touched.
        if (PtInRect(&client, pt))
            MouseSelect(s, ItemAt(s, pt), 0, false);
        return 0;
    }
    if (!s.captured)
        return 0;
    // Dragging past either end stops at the first or last row. An empty list gives 0, which
    // MouseSelect then rejects.
    int index = std::clamp(ItemAt(s, pt), 0, std::max(0, Count(s) - 1));
    if (StyleOf(s) & LBS_MULTIPLESEL)
        return 0;
    // Extended selection treats a drag as if Shift were held, so it stretches the range from the
    // anchor set by the press.
    MouseSelect(s, index, keys | (MultiSel(s) ? MK_SHIFT : 0), false);
    return 0;
}

LRESULT OnLButtonUp(ListBoxState& s, POINT pt) {
    // The bar is asked first, since the release may end a thumb drag and must then not choose a
    // row.
    if (s.combo && s.bar.OnButtonUp(s.hwnd, pt)) {
        // The drag released the capture the dropped list holds: take it back.
        if (IsWindowVisible(s.hwnd))
            SetCapture(s.hwnd);
        return 0;
    }
    if (s.combo) {
        RECT client = ClientRect(s.hwnd);
        // Without a press inside the rows a release chooses nothing, so letting go of a button
        // that was pressed elsewhere leaves the list open.
        if (s.captured && PtInRect(&client, pt)) {
            s.captured = false;
            NotifyOwner(s, LBN_SELCHANGE);  // the combo chooses and closes
        }
        return 0;
    }
    if (!s.captured)
        return 0;
    s.captured = false;
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
    // Sent after every click on a list with rows, even when the same row is selected again.
    if (Count(s) > 0)
        NotifySelChange(s);
    return 0;
}

LRESULT OnLButtonDblClk(ListBoxState& s, POINT pt, WPARAM keys) {
    // In a window that gets double clicks, the second press arrives as this message instead of
    // WM_LBUTTONDOWN, so it has to do a press's work as well.
    OnLButtonDown(s, pt, keys);
    if ((StyleOf(s) & LBS_NOTIFY) && !s.combo) {
        NotifyParent(s.hwnd, LBN_DBLCLK);
    }
    return 0;
}

void KeyMoveTo(ListBoxState& s, int index) {
    if (Count(s) == 0)
        return;
    // Callers may pass an index off either end; it stops at the first or last row.
    index = std::clamp(index, 0, Count(s) - 1);
    DWORD style = StyleOf(s);
    // With LBS_NOSEL only the caret moves.
    if (style & LBS_NOSEL) {
        SetCaret(s, index);
        return;
    }
    if (!MultiSel(s)) {
        SelectSingle(s, index);
    } else if (style & LBS_EXTENDEDSEL) {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool control = GetKeyState(VK_CONTROL) < 0;
        // Shift selects from the anchor, and Ctrl with it keeps the other rows. Ctrl alone falls
        // through both branches and moves only the caret, so that Space can then act on a distant
        // row.
        if (shift && s.anchor >= 0) {
            SelectRange(s, s.anchor, index, control);
        } else if (!control) {
            s.anchor = index;
            SelectRange(s, index, index, false);
        }
        SetCaret(s, index);
    } else {
        // In multiple selection the arrows leave the rows as they are; Space toggles the one at
        // the caret.
        SetCaret(s, index);
    }
}

LRESULT OnKeyDown(ListBoxState& s, UINT vk, LPARAM lp) {
    // Taken before the key acts and compared at the end, so a key that changes nothing, such as Up
    // on the first row, sends nothing.
    auto before = Selection(s);
    // The row the keys count from; it is -1 when there is none, in which case Down goes to row 0.
    int from = MultiSel(s) ? s.caret : s.selected;
    int page = PageSize(s);
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            KeyMoveTo(s, from < 0 ? 0 : from - 1);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            KeyMoveTo(s, from + 1);
            break;
        case VK_HOME:
            KeyMoveTo(s, 0);
            break;
        case VK_END:
            KeyMoveTo(s, Count(s) - 1);
            break;
        case VK_PRIOR:
            // Moves one row less than a page, so that a row of the old view stays in sight: 5 rows
            // for a page of 6, and still 1 for a page of 1.
            KeyMoveTo(s, from < 0 ? 0 : from - (page > 1 ? page - 1 : 1));
            break;
        case VK_NEXT:
            KeyMoveTo(s, from + (page > 1 ? page - 1 : 1));
            break;
        case VK_SPACE:
            // Space does nothing in a single-selection list, where the caret's row is normally
            // selected already.
            if (MultiSel(s) && Valid(s, s.caret) && !(StyleOf(s) & LBS_NOSEL)) {
                if (StyleOf(s) & LBS_EXTENDEDSEL) {
                    // Space sets the anchor, so a following Shift+arrow extends from here.
                    s.anchor = s.caret;
                    if (GetKeyState(VK_CONTROL) < 0) {
                        SetItemSelected(s, s.caret,
                                        !s.items[static_cast<std::size_t>(s.caret)].selected);
                    } else {
                        SelectRange(s, s.caret, s.caret, false);
                    }
                } else {
                    SetItemSelected(s, s.caret,
                                    !s.items[static_cast<std::size_t>(s.caret)].selected);
                }
            }
            break;
        default:
            // F1 (help) and the other keys a list box has no use for.
            return DefWindowProcW(s.hwnd, WM_KEYDOWN, vk, lp);
    }
    if (Selection(s) != before)
        NotifySelChange(s);
    return 0;
}

// Type-ahead: characters typed within a second of each other make a prefix; a repeated single
// character steps through the rows that start with it.
LRESULT OnChar(ListBoxState& s, WCHAR ch) {
    // Leaves out control characters, such as the ones Enter, Escape and Backspace produce.
    if (ch < 0x20 || Count(s) == 0 || !HasStrings(s))
        return 0;
    DWORD now = GetTickCount();
    // Unsigned subtraction gives the right interval even when the tick count wraps round.
    if (now - s.typed_at > kTypeAheadMs)
        s.typed.clear();
    s.typed_at = now;
    s.typed.push_back(ch);
    // "aa" counts as the letter "a" pressed twice, so it steps on to the next row with "a" and
    // does not look for a row starting with "aa".
    bool repeated = s.typed.size() > 1 && std::all_of(s.typed.begin(), s.typed.end(),
                                                      [&](char16_t c) { return c == s.typed[0]; });
    std::u16string prefix = repeated ? s.typed.substr(0, 1) : s.typed;
    int from = MultiSel(s) ? s.caret : s.selected;
    // A new prefix may match the current row itself; a repeated letter moves on.
    long start = (s.typed.size() > 1 && !repeated) ? from - 1 : from;
    // Find starts after the row it is given. With rows "bar", "bat", "cat" and row 0 current, "b"
    // goes on to "bat"; a following "a" starts one row earlier, so "ba" can stay on "bat".
    LRESULT found = Find(s, start, prefix.c_str(), false);
    if (found == LB_ERR)
        return 0;
    auto before = Selection(s);
    // Uses the same path as the arrow keys, so the selection mode and the Shift and Ctrl keys
    // apply here as well.
    KeyMoveTo(s, static_cast<int>(found));
    if (Selection(s) != before)
        NotifySelChange(s);
    return 0;
}

// --- messages ---

void Measure(ListBoxState& s) {
    // The default height, which is also offered to the owner as the starting value below.
    s.item_height = FontHeight(ControlFont(s.font)) + 2;
    if (OwnerDraw(s) && !s.combo) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
        mis.itemID = 0;
        mis.itemHeight = static_cast<UINT>(s.item_height);
        if (HWND parent = GetParent(s.hwnd)) {
            SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        }
        // An answer of 0 would leave rows without height, so at least 1 is kept.
        s.item_height = std::max(1, static_cast<int>(mis.itemHeight));
    }
}

LRESULT OnSetCurSel(ListBoxState& s, long index) {
    if (MultiSel(s))
        return LB_ERR;
    // An invalid index, usually -1, clears the selection. LB_ERR is the result even then, so
    // callers cannot take it as a failure to clear.
    if (!Valid(s, index)) {
        SelectSingle(s, -1);
        return LB_ERR;
    }
    SelectSingle(s, static_cast<int>(index));
    return index;
}

LRESULT OnSetSel(ListBoxState& s, bool on, long index) {
    if (!MultiSel(s))
        return LB_ERR;
    // An index of -1 means all rows; the caret and the anchor stay where they were.
    if (index == -1) {
        for (int i = 0; i < Count(s); ++i)
            SetItemSelected(s, i, on);
        return LB_OKAY;
    }
    if (!Valid(s, index))
        return LB_ERR;
    SetItemSelected(s, static_cast<int>(index), on);
    // Only selecting a row moves the anchor and caret to it; deselecting leaves them.
    if (on) {
        s.anchor = static_cast<int>(index);
        SetCaret(s, static_cast<int>(index));
    }
    return LB_OKAY;
}

LRESULT OnGetSelItems(const ListBoxState& s, WPARAM max, int* out) {
    if (!MultiSel(s))
        return LB_ERR;
    LRESULT n = 0;
    for (int i = 0; i < Count(s) && static_cast<WPARAM>(n) < max; ++i) {
        if (s.items[static_cast<std::size_t>(i)].selected) {
            // LB_GETSELCOUNT passes no array and uses only the count.
            if (out)
                out[n] = i;
            ++n;
        }
    }
    return n;
}

LRESULT OnGetItemRect(const ListBoxState& s, long index, RECT* r) {
    // Row 0 of an empty list is accepted, which tells the caller where the first row would go.
    if (!r || (!Valid(s, index) && !(index == 0 && Count(s) == 0)))
        return LB_ERR;
    RECT client = ClientRect(s.hwnd);
    r->left = client.left;
    r->right = client.right;
    // Rows scrolled out of view get a rectangle outside the client area: row 2 with top 5 and rows
    // of 16 starts at -48.
    r->top = (static_cast<int>(index) - s.top) * s.item_height;
    r->bottom = r->top + s.item_height;
    return 1;
}

LRESULT OnItemFromPoint(const ListBoxState& s, POINT pt) {
    RECT client = ClientRect(s.hwnd);
    bool outside = !PtInRect(&client, pt);
    if (Count(s) == 0)
        return MAKELONG(0, 1);
    int index = std::clamp(ItemAt(s, pt), 0, Count(s) - 1);
    // Below the last row, the nearest one is still returned but marked as outside: with 3 rows of
    // 16, y = 50 gives row 2 and a high word of 1.
    if (index >= s.top + PageSize(s) + 1 || pt.y >= (Count(s) - s.top) * s.item_height) {
        outside = true;
    }
    return MAKELONG(static_cast<WORD>(index), outside ? 1 : 0);
}

LRESULT OnSelItemRange(ListBoxState& s, bool on, int first, int last) {
    if (!MultiSel(s))
        return LB_ERR;
    // The ends may come in either order and are cut to the existing rows; if none are left, the
    // loop does not run.
    int lo = std::max(0, std::min(first, last));
    int hi = std::min(Count(s) - 1, std::max(first, last));
    for (int i = lo; i <= hi; ++i)
        SetItemSelected(s, i, on);
    return LB_OKAY;
}

LRESULT OnMouseWheel(ListBoxState& s, WPARAM wp) {
    int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
    // Three rows for each notch. A positive delta, away from the user, scrolls up.
    SetTop(s, s.top - 3 * notches);
    return 0;
}

LRESULT Dispatch(ListBoxState* s, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Goes through the signed type so that an index of -1 arrives as -1.
    long index = static_cast<long>(static_cast<INT_PTR>(wp));
    switch (msg) {
        case WM_CREATE: {
            // A combo's drop-down list names its combo in the creation parameter.
            WCHAR cls[16] = {};
            GetClassNameW(hwnd, cls, 16);
            auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
            if (base::EqualsNoCase(std::u16string_view(cls), std::u16string_view(WC_COMBOLBOXW))) {
                // Must be set before Measure, which asks the parent for a height only when there
                // is no combo.
                s->combo = static_cast<HWND>(cs->lpCreateParams);
            }
            // Remembered from creation, because the window's own WS_VSCROLL style comes and goes
            // with the bar.
            s->vscroll = (cs->style & WS_VSCROLL) != 0;
            Measure(*s);
            return 0;
        }
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            // Claims the erasing is done; OnPaint fills the whole client area, which avoids
            // flicker.
            return 1;
        case WM_SIZE:
            // A taller window shows more rows, so the old top may now be past its limit.
            SetTop(*s, s->top);
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            // Owner-drawn rows keep the height their owner gave, whatever the font.
            if (!OwnerDraw(*s))
                s->item_height = FontHeight(ControlFont(s->font)) + 2;
            if (LOWORD(lp))
                InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_MOUSEACTIVATE:
            // A click in a dropped list must not activate its window, or the combo's window would
            // lose activation.
            return s->combo ? MA_NOACTIVATE : DefWindowProcW(hwnd, msg, wp, lp);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(*s, LParamToPoint(lp), wp);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(*s, LParamToPoint(lp), wp);
        case WM_MOUSEMOVE:
            return OnMouseMove(*s, LParamToPoint(lp), wp);
        case WM_LBUTTONUP:
            return OnLButtonUp(*s, LParamToPoint(lp));
        case WM_CAPTURECHANGED:
            // A combo's list gives up the capture for a while during a thumb drag, so it does not
            // take the change as the end of a press.
            if (!s->combo)
                s->captured = false;
            return 0;
        case WM_MOUSEWHEEL:
            return OnMouseWheel(*s, wp);
        case WM_VSCROLL:
            OnVScroll(*s, LOWORD(wp));
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(*s, static_cast<UINT>(wp), lp);
        case WM_CHAR:
            return OnChar(*s, static_cast<WCHAR>(wp));
        case WM_SETFOCUS:
            s->focused = true;
            // With multiple selection the keys need a caret to start from; this selects nothing.
            if (s->caret < 0 && Count(*s) > 0 && MultiSel(*s))
                s->caret = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            if (StyleOf(*s) & LBS_NOTIFY)
                NotifyParent(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            InvalidateRect(hwnd, nullptr, FALSE);
            if (StyleOf(*s) & LBS_NOTIFY)
                NotifyParent(hwnd, LBN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case LB_ADDSTRING:
            return InsertItem(*s, -1, lp);
        case LB_INSERTSTRING:
            // A negative index is turned into the count here, since InsertItem would take it as a
            // request to sort. Rows inserted this way go to the end even with LBS_SORT.
            return InsertItem(*s, index < 0 ? Count(*s) : index, lp);
        case LB_DELETESTRING:
            return DeleteItem(*s, index);
        case LB_RESETCONTENT:
            ResetContent(*s);
            return 0;
        case LB_GETCOUNT:
            return Count(*s);
        case LB_GETCURSEL:
            // With multiple selection there is no one selected row, so the caret's row is
            // returned.
            return MultiSel(*s) ? s->caret : s->selected;
        case LB_SETCURSEL:
            return OnSetCurSel(*s, index);
        case LB_GETSEL:
            return Valid(*s, index) ? (IsSelected(*s, static_cast<int>(index)) ? 1 : 0) : LB_ERR;
        case LB_SETSEL:
            // This message has the index in lParam, and wParam says whether to select.
            return OnSetSel(*s, wp != 0, static_cast<long>(lp));
        case LB_GETSELCOUNT:
            return MultiSel(*s) ? OnGetSelItems(*s, static_cast<WPARAM>(Count(*s)), nullptr)
                                : LB_ERR;
        case LB_GETSELITEMS:
            return OnGetSelItems(*s, wp, reinterpret_cast<int*>(lp));
        case LB_SELITEMRANGE:
            // Both ends are packed into one parameter, 16 bits each.
            return OnSelItemRange(*s, wp != 0, LOWORD(lp), HIWORD(lp));
        case LB_SELITEMRANGEEX:
            return OnSelItemRange(*s, true, static_cast<int>(index), static_cast<int>(lp));
        case LB_GETTEXT:
            return GetText(*s, index, reinterpret_cast<LPWSTR>(lp));
        case LB_GETTEXTLEN:
            return Valid(*s, index)
                       ? (HasStrings(*s)
                              ? static_cast<LRESULT>(
                                    s->items[static_cast<std::size_t>(index)].text.size())
                              : static_cast<LRESULT>(sizeof(ULONG_PTR)))
                       : LB_ERR;
        case LB_GETITEMDATA:
            return Valid(*s, index)
                       ? static_cast<LRESULT>(s->items[static_cast<std::size_t>(index)].data)
                       : LB_ERR;
        case LB_SETITEMDATA:
            if (!Valid(*s, index))
                return LB_ERR;
            s->items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lp);
            return TRUE;
        case LB_FINDSTRING:
            return Find(*s, index, reinterpret_cast<LPCWSTR>(lp), false);
        case LB_FINDSTRINGEXACT:
            return Find(*s, index, reinterpret_cast<LPCWSTR>(lp), true);
        case LB_SELECTSTRING: {
            if (MultiSel(*s))
                return LB_ERR;
            LRESULT found = Find(*s, index, reinterpret_cast<LPCWSTR>(lp), false);
            if (found != LB_ERR)
                SelectSingle(*s, static_cast<int>(found));
            return found;
        }
        case LB_GETTOPINDEX:
            return s->top;
        case LB_SETTOPINDEX:
            if (!Valid(*s, index) && !(index == 0 && Count(*s) == 0))
                return LB_ERR;
            SetTop(*s, static_cast<int>(index));
            return LB_OKAY;
        case LB_GETITEMHEIGHT:
            return s->item_height;
        case LB_SETITEMHEIGHT:
            // Accepts heights from 1 to 255; 0 is refused because row positions are computed from
            // the height.
            if (LOWORD(lp) > 255 || LOWORD(lp) == 0)
                return LB_ERR;
            s->item_height = LOWORD(lp);
            // A new height changes how many rows fit, so the top is checked against its limit
            // again.
            SetTop(*s, s->top);
            InvalidateRect(hwnd, nullptr, TRUE);
            return LB_OKAY;
        case LB_GETITEMRECT:
            return OnGetItemRect(*s, index, reinterpret_cast<RECT*>(lp));
        case LB_ITEMFROMPOINT:
            return OnItemFromPoint(*s, LParamToPoint(lp));
        case LB_SETCARETINDEX:
            if (!Valid(*s, index))
                return LB_ERR;
            SetCaret(*s, static_cast<int>(index));
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return MultiSel(*s) ? s->caret : s->selected;
        case LB_SETANCHORINDEX:
            if (!Valid(*s, index))
                return LB_ERR;
            s->anchor = static_cast<int>(index);
            return LB_OKAY;
        case LB_GETANCHORINDEX:
            return s->anchor;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ListBoxState* s = GetState<ListBoxState>(hwnd);
    // Clears the rows before StateFor handles the window's last message, while the state and the
    // window can still be used to send WM_DELETEITEM.
    if (msg == WM_NCDESTROY && s)
        ResetContent(*s);
    s = StateFor<ListBoxState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // A combo's list passes its captured presses to the bar itself (OnLButtonDown/Up).
    if (s->vscroll && !(s->combo && msg == WM_LBUTTONUP)) {
        // The bar sees each message first, and one it answers never reaches the list.
        if (std::optional<LRESULT> done = s->bar.HandleMessage(hwnd, msg, wp, lp))
            return *done;
    }
    LRESULT result = Dispatch(s, hwnd, msg, wp, lp);
    // These messages can change the number of rows, their height or the client size, and with them
    // the bar's range. Plain scrolling is missing because SetTop moves the bar itself.
    switch (msg) {
        case WM_CREATE:
        case WM_SIZE:
        case WM_SETFONT:
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_SETITEMHEIGHT:
            // Handling the message may have called out to code that destroyed the window, and the
            // state must not be touched after that.
            if (IsWindow(hwnd))
                UpdateBar(*s);
            break;
        default:
            break;
    }
    return result;
}

}  // namespace controls::detail
