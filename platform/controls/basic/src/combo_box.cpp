// The "ComboBox" class: a selection field (an edit child for CBS_DROPDOWN, drawn by the combo
// for CBS_DROPDOWNLIST) with a drop-down button, and its list as a "ComboLBox" pop-up that
// shows below the combo without taking activation, holding the capture while it is dropped.
//
// Notifications, as the parent hears them:
//   | action                               | notifications                                 |
//   | open (click, F4, Alt+Down)           | CBN_DROPDOWN                                  |
//   | arrow keys (open or closed list)     | CBN_SELCHANGE for each change                 |
//   | click on a row of the open list      | CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE      |
//   | Enter in the open list               | CBN_SELENDOK, CBN_CLOSEUP                     |
//   | Escape, F4, a press outside the list | CBN_SELENDCANCEL, CBN_CLOSEUP                 |
//   | typing in the edit field             | CBN_EDITUPDATE, CBN_EDITCHANGE                |
//
// The dropped list has the list box's scroll bar, and the wheel over the combo scrolls it.
//
// Left out: CBS_SIMPLE, variable-height rows, CB_DIR, extended UI (CB_SETEXTENDEDUI) and
// dropped-width changes.

#include <algorithm>

#include "control_util.h"
#include "controls/basic_controls.h"
#include "controls/combo_box.h"
#include "controls/control_paint.h"
#include "controls/dialog_codes.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "list_box_internal.h"
#include "procs.h"

namespace controls::detail {
namespace {

// WindowHeightFor adds this above and below the field and FieldRect takes it off again, so the two
// must keep using the same value.
constexpr int kFramePadding = 3;  // frame (1) and padding (2) around the field

// One per combo window. The selected row is not kept here: the list's own current selection is the
// single record of it, read through CurSel whenever it is needed.
struct ComboState {
    HWND hwnd = nullptr;
    HWND edit = nullptr;  // CBS_DROPDOWN only
    HWND list = nullptr;
    // Geometry.
    int field_height = 0;    // the selection field's inner height
    int dropped_height = 0;  // the height the combo was given: the closed field and the list
    // The most rows the open list shows before it has to scroll, and also the page size for Page
    // Up and Page Down on a closed combo. CB_SETMINVISIBLE lets in positive values only.
    int min_visible = 30;
    // State.
    bool dropped = false;
    // True between CBN_SETFOCUS and CBN_KILLFOCUS. For an editable combo it stays true while the
    // edit child holds the real focus, so use this and not GetFocus to decide how the combo looks.
    bool focused = false;
    bool keyboard_move = false;  // the next list LBN_SELCHANGE comes from a key: do not close
    // Set by the first mouse move over the combo and cleared by the polling timer in OnTimer.
    bool hot = false;
    // Null until WM_SETFONT. The combo only borrows the handle and does not delete it.
    HFONT font = nullptr;
};

// Goes by the edit child and not by the style bits, so the answer is still false in OnCreate until
// the child has been made.
bool Editable(const ComboState& s) {
    return s.edit != nullptr;
}

bool OwnerDraw(const ComboState& s) {
    return (Style(s.hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// The only height the closed window may have: a field of 17 gives 17 + 2 * 3 = 23.
int WindowHeightFor(const ComboState& s) {
    return s.field_height + 2 * kFramePadding;
}

// A strip as wide as a scroll bar at the right, kept one pixel inside the frame. A client area of
// 160 by 23 with a 17-pixel scroll bar gives 143 to 159 across and 1 to 22 down.
RECT ButtonRect(const ComboState& s) {
    RECT r = ClientRect(s.hwnd);
    r.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    InflateRect(&r, 0, -1);
    r.right -= 1;
    return r;
}

// What is left of the button, less the padding. With the same 160 by 23 client area and the button
// at 143 this is 3 to 140 across and 3 to 20 down, which gives back the field height of 17.
RECT FieldRect(const ComboState& s) {
    RECT r = ClientRect(s.hwnd);
    r.right = ButtonRect(s).left;
    InflateRect(&r, -kFramePadding, -kFramePadding);
    // In a combo hardly wider than its button the padding would push the right edge past the left;
    // an empty field is kept instead of a negative width.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

// The send is synchronous, so a notification the list raises while it handles the message reaches
// OnCommand before this returns. The keyboard_move flag depends on that.
LRESULT ListSend(const ComboState& s, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    return SendMessageW(s.list, msg, wp, lp);
}

// LB_ERR is -1, so callers test for sel >= 0 to learn whether a row is selected.
int CurSel(const ComboState& s) {
    return static_cast<int>(ListSend(s, LB_GETCURSEL));
}

// Asks for the length first, since LB_GETTEXT has no buffer size to respect. The buffer has one
// unit more for the terminator, which is cut off afterwards. A bad index gives a negative length
// and so an empty string.
std::u16string ItemText(const ComboState& s, int index) {
    LRESULT length = ListSend(s, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length <= 0)
        return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    ListSend(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void Notify(ComboState& s, WORD code) {
    NotifyParent(s.hwnd, code);
}

// The edit field shows the selected row, all of it selected.
void ShowSelectionInField(ComboState& s) {
    if (Editable(s)) {
        int sel = CurSel(s);
        std::u16string text = sel >= 0 ? ItemText(s, sel) : std::u16string();
        SetWindowTextW(s.edit, text.c_str());
        // The range 0 to -1 stands for the whole text. It is set only while the combo has the
        // focus, so filling a combo in the background leaves no selection behind.
        if (s.focused || GetFocus() == s.edit) {
            SendMessageW(s.edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
        }
    }
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// --- drop-down ---

void DropDown(ComboState& s) {
    // Opening an open list does nothing, so CBN_DROPDOWN is sent once per opening.
    if (s.dropped || !IsWindowEnabled(s.hwnd))
        return;
    // Sent before the rows are counted, so that a parent that fills the list on CBN_DROPDOWN gets
    // a list sized for the new rows.
    Notify(s, CBN_DROPDOWN);
    if (!IsWindow(s.hwnd))
        return;
    // Picks the first row that starts with the typed text: "Be" over Arch, Beam, Column selects
    // row 1. Empty text or no match gives LB_ERR, and LB_SETCURSEL with -1 clears the selection.
    // The parent gets no CBN_SELCHANGE for this.
    if (Editable(s)) {
        std::u16string text = WindowText(s.edit);
        LRESULT found = text.empty() ? LB_ERR
                                     : ListSend(s, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(text.c_str()));
        ListSend(s, LB_SETCURSEL, static_cast<WPARAM>(found));
    }
    RECT window;
    GetWindowRect(s.hwnd, &window);
    int rows = static_cast<int>(ListSend(s, LB_GETCOUNT));
    int item_height = static_cast<int>(ListSend(s, LB_GETITEMHEIGHT));
    // An empty list still shows the space of one row. With min_visible at 8, 4 rows show 4 and 40
    // rows show 8 and scroll.
    int shown = std::clamp(rows, 1, std::max(1, s.min_visible));
    int border = 2 * GetSystemMetrics(SM_CYBORDER);
    int height = shown * item_height + border;
    // Without integral heights the list may take the height the combo was created with.
    if ((Style(s.hwnd) & CBS_NOINTEGRALHEIGHT) && s.dropped_height > WindowHeightFor(s)) {
        // A combo created 200 high whose closed height is 23 leaves at most 177 for the list, even
        // if that cuts the last row.
        height = std::min(height, s.dropped_height - WindowHeightFor(s));
    }
    RECT screen = gdi::GetScreenRect();
    int y = window.bottom;
    // The list goes above the combo only when it does not fit below and does fit above. On a
    // screen 600 high, a combo from 570 to 593 with a list of 82 would end at 675, so the list
    // starts at 570 - 82 = 488. If neither side has room it stays below.
    if (y + height > screen.bottom && window.top - height >= screen.top) {
        y = window.top - height;
    }
    // Without SWP_NOACTIVATE the list would take activation and the focus would leave the combo,
    // which needs it to receive the keys it passes on.
    SetWindowPos(s.list, HWND_TOPMOST, window.left, y, window.right - window.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Done once the list has its final height, because the furthest it can scroll depends on how
    // many rows fit.
    int sel = CurSel(s);
    if (sel >= 0)
        ListSend(s, LB_SETTOPINDEX, static_cast<WPARAM>(sel));
    s.dropped = true;
    // With the capture the list also receives presses made outside it, which is how a press
    // elsewhere can close it.
    SetCapture(s.list);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// All closing goes through here. The ok flag chooses only the first notification: the list's
// selection stays as it is either way, so a row reached with the arrow keys remains selected after
// a cancel.
void RollUp(ComboState& s, bool ok) {
    if (!s.dropped)
        return;
    Notify(s, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(s.hwnd))
        return;
    // Cleared before the capture is released and the list hidden, so a cancel arriving during
    // those steps returns at the top and sends no second set of notifications.
    s.dropped = false;
    // Another window may have taken the capture meanwhile, and it must not lose it here.
    if (GetCapture() == s.list)
        ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    Notify(s, CBN_CLOSEUP);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// Shared by F4, Alt with an up or down arrow and a press on the combo. Closing in this way counts
// as a cancel.
void Toggle(ComboState& s) {
    if (s.dropped) {
        RollUp(s, false);
    } else {
        DropDown(s);
    }
}

// --- painting ---

void PaintField(ComboState& s, HDC hdc, const RECT& field) {
    int sel = CurSel(s);
    // Only a focused, closed drop-down list is highlighted. While the list is open, the highlight
    // belongs to the row in the list.
    bool highlight = s.focused && !s.dropped && !Editable(s);
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    if (OwnerDraw(s)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
        // With no selection, -1 becomes the largest UINT, and itemData below is 0. A parent that
        // draws the field has to expect that ID.
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        // ODS_COMBOBOXEDIT lets the parent tell the selection field from a row of the list, which
        // may carry the same item ID.
        dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                        (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = s.hwnd;
        dis.hDC = hdc;
        dis.rcItem = field;
        dis.itemData =
            sel >= 0 ? static_cast<ULONG_PTR>(ListSend(s, LB_GETITEMDATA, static_cast<WPARAM>(sel)))
                     : 0;
        if (HWND parent = GetParent(s.hwnd)) {
            SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        }
        return;
    }
    if (highlight) {
        FillRect(hdc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    if (sel >= 0) {
        std::u16string text = ItemText(s, sel);
        RECT tr = field;
        tr.left += 2;
        SetBkMode(hdc, TRANSPARENT);
        // DT_NOPREFIX keeps an ampersand in a row's text as a plain character instead of an
        // underline mark.
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (highlight) {
        DrawFocusRectangle(hdc, field);
    }
}

// Paints from back to front: background, frame, button, then the field if no edit child covers it.
// The background has to fill the whole client area because WM_ERASEBKGND erases nothing.
LRESULT OnPaint(ComboState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    HDC hdc = paint.dc();
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    RECT client = ClientRect(s.hwnd);
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    // The colour message follows what the field stands for: a disabled combo asks as a static, an
    // editable one as an edit, a drop-down list as a list box. Unlike the two brushes created
    // below, this one is not deleted here.
    HBRUSH background = ParentCtlColor(
        s.hwnd, hdc,
        enabled ? (Editable(s) ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX) : WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    // The enabled test applies to all three states, so a disabled combo has the plain frame even
    // under the pointer.
    COLORREF frame =
        (s.focused || s.dropped || s.hot) && enabled ? accent : GetSysColor(COLOR_BTNSHADOW);
    HBRUSH frame_brush = CreateSolidBrush(frame);
    FrameRect(hdc, &client, frame_brush);
    DeleteObject(frame_brush);
    RECT button = ButtonRect(s);
    if (s.dropped) {
        HBRUSH pressed = CreateSolidBrush(BlendColor(GetSysColor(COLOR_BTNFACE), accent, 25));
        FillRect(hdc, &button, pressed);
        DeleteObject(pressed);
    }
    DrawDropDownArrow(hdc, button, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (!Editable(s)) {
        PaintField(s, hdc, FieldRect(s));
    }
    // The font may belong to the caller of WM_SETFONT and must not stay selected in the device
    // context.
    SelectObject(hdc, old_font);
    return 0;
}

// --- keys and mouse ---

// A key that moves the selection: through the open list, or straight in a closed one.
void MoveSelection(ComboState& s, UINT vk) {
    int before = CurSel(s);
    if (s.dropped) {
        // The list answers the key with LBN_SELCHANGE before ListSend returns. The flag tells
        // OnListSelChange that it was a key; without it the first arrow press would close the list
        // as a click does.
        s.keyboard_move = true;
        ListSend(s, WM_KEYDOWN, vk);
        s.keyboard_move = false;
        return;
    }
    int count = static_cast<int>(ListSend(s, LB_GETCOUNT));
    // std::clamp below needs its upper bound to be no less than 0, which count - 1 is not for an
    // empty list.
    if (count == 0)
        return;
    int to = before;
    switch (vk) {
        case VK_UP:
        case VK_LEFT:
            // With nothing selected, before is -1: Up goes to the first row by this case, and Down
            // gets there by -1 + 1.
            to = before < 0 ? 0 : before - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            to = before + 1;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = count - 1;
            break;
        case VK_PRIOR:
            // A page is one row less than the visible count, so one row stays in common: with 8
            // visible rows, Page Up from row 20 goes to row 13.
            to = before - (s.min_visible - 1);
            break;
        case VK_NEXT:
            to = before + (s.min_visible - 1);
            break;
        default:
            return;
    }
    to = std::clamp(to, 0, count - 1);
    // A key at either end of the list changes nothing, so the parent hears nothing.
    if (to == before)
        return;
    // LB_SETCURSEL raises no notification of its own, so the field and the parent are told by the
    // two calls that follow.
    ListSend(s, LB_SETCURSEL, static_cast<WPARAM>(to));
    ShowSelectionInField(s);
    Notify(s, CBN_SELCHANGE);
}

LRESULT OnKeyDown(ComboState& s, UINT vk, LPARAM lp) {
    switch (vk) {
        case VK_F4:
            Toggle(s);
            return 0;
        case VK_RETURN:
        case VK_ESCAPE:
            // On a closed combo both keys are swallowed without effect. Enter closes the list as
            // accepted, Escape as cancelled.
            if (s.dropped)
                RollUp(s, vk == VK_RETURN);
            return 0;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            MoveSelection(s, vk);
            return 0;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
            // In an editable combo these keys belong to the text cursor and must not change the
            // row.
            if (!Editable(s))
                MoveSelection(s, vk);
            return 0;
        default:
            // F1 (help) and the other keys a combo box has no use for.
            return DefWindowProcW(s.hwnd, WM_KEYDOWN, vk, lp);
    }
}

// Alt with either arrow opens or closes the list. The other system keys have to go on to
// DefWindowProcW, which gives combinations such as Alt+F4 their meaning.
LRESULT OnSysKeyDown(ComboState& s, UINT vk, LPARAM lp) {
    if (vk == VK_DOWN || vk == VK_UP) {
        Toggle(s);
        return 0;
    }
    return DefWindowProcW(s.hwnd, WM_SYSKEYDOWN, vk, lp);
}

// For a drop-down list the hidden list does the search even while closed. Its LBN_SELCHANGE then
// runs through OnListSelChange, which updates the field and tells the parent.
LRESULT OnChar(ComboState& s, WCHAR ch) {
    if (Editable(s))
        return 0;
    // Type-ahead through the list, which tells the combo of a change.
    s.keyboard_move = true;
    ListSend(s, WM_CHAR, ch);
    s.keyboard_move = false;
    return 0;
}

LRESULT OnLButtonDown(ComboState& s, POINT pt) {
    HWND target = Editable(s) ? s.edit : s.hwnd;
    // The focus moves before the list opens, so the parent hears CBN_SETFOCUS ahead of
    // CBN_DROPDOWN.
    if (GetFocus() != target)
        SetFocus(target);
    RECT button = ButtonRect(s);
    // A drop-down list opens from any point of the combo; an editable one only from its button.
    if (!Editable(s) || PtInRect(&button, pt)) {
        Toggle(s);
    }
    return 0;
}

// The list tells of a change (a click, or a key the combo passed it).
void OnListSelChange(ComboState& s) {
    // A click closes the list before CBN_SELCHANGE goes out, which gives the order CBN_SELENDOK,
    // CBN_CLOSEUP, CBN_SELCHANGE.
    if (!s.keyboard_move) {
        RollUp(s, true);
        if (!IsWindow(s.hwnd))
            return;
    }
    ShowSelectionInField(s);
    Notify(s, CBN_SELCHANGE);
}

void OnListCancel(ComboState& s) {
    RollUp(s, false);
}

// The edit field's notifications become the combo's.
void OnEditCommand(ComboState& s, WORD code) {
    switch (code) {
        case EN_UPDATE:
            Notify(s, CBN_EDITUPDATE);
            break;
        case EN_CHANGE: {
            // The list follows the text: the first row that starts with it while the list is
            // open, no selection while it is closed.
            std::u16string text = WindowText(s.edit);
            LRESULT found = LB_ERR;
            // Typing "Be" into a closed combo therefore leaves CB_GETCURSEL at CB_ERR even when a
            // Beam row exists; DropDown looks for the row when the list opens.
            if (s.dropped && !text.empty()) {
                found = ListSend(s, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(text.c_str()));
            }
            ListSend(s, LB_SETCURSEL, static_cast<WPARAM>(found));
            Notify(s, CBN_EDITCHANGE);
            break;
        }
        case EN_SETFOCUS:
            // The focus can come back to the edit from the combo window itself. The flag keeps
            // that from being announced a second time.
            if (!s.focused) {
                s.focused = true;
                SendMessageW(s.edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
                InvalidateRect(s.hwnd, nullptr, FALSE);
                Notify(s, CBN_SETFOCUS);
            }
            break;
        case EN_KILLFOCUS: {
            // GetFocus names the new holder. The combo window and its list count as part of the
            // combo, so a move to either is not a loss of focus.
            HWND now = GetFocus();
            if (now != s.hwnd && now != s.list) {
                // The list closes first, so the parent hears the cancel and the close-up before
                // CBN_KILLFOCUS.
                RollUp(s, false);
                s.focused = false;
                InvalidateRect(s.hwnd, nullptr, FALSE);
                Notify(s, CBN_KILLFOCUS);
            }
            break;
        }
        default:
            break;
    }
}

// The sender's window handle tells list and edit apart. The extra test of s.edit matters in a
// drop-down list, where it is null and would match a command that carries no window.
LRESULT OnCommand(ComboState& s, WPARAM wp, LPARAM lp) {
    HWND from = reinterpret_cast<HWND>(lp);
    if (from == s.list && HIWORD(wp) == LBN_SELCHANGE) {
        OnListSelChange(s);
    } else if (from == s.edit && s.edit) {
        OnEditCommand(s, HIWORD(wp));
    }
    return 0;
}

LRESULT OnSetFocus(ComboState& s) {
    if (Editable(s)) {
        SetFocus(s.edit);  // EN_SETFOCUS does the rest
        return 0;
    }
    if (!s.focused) {
        s.focused = true;
        InvalidateRect(s.hwnd, nullptr, FALSE);
        Notify(s, CBN_SETFOCUS);
    }
    return 0;
}

// The counterpart of EN_KILLFOCUS for a combo that holds the focus itself. A move to its own edit
// or list keeps it focused.
LRESULT OnKillFocus(ComboState& s, HWND to) {
    if (Editable(s) && to == s.edit)
        return 0;
    if (to == s.list)
        return 0;
    RollUp(s, false);
    if (s.focused) {
        s.focused = false;
        InvalidateRect(s.hwnd, nullptr, FALSE);
        Notify(s, CBN_KILLFOCUS);
    }
    return 0;
}

// --- creation and layout ---

void MeasureHeights(ComboState& s) {
    int font_height = FontHeight(ControlFont(s.font));
    // One pixel above and one below the text. An owner-drawn combo replaces both heights with the
    // parent's answers.
    s.field_height = font_height + 2;
    int item_height = font_height + 2;
    if (OwnerDraw(s)) {
        HWND parent = GetParent(s.hwnd);
        // Item -1 asks the parent for the field's height and item 0 for the height shared by the
        // rows. The font height is offered as the default and stays if the parent changes nothing;
        // an answer of 0 is raised to 1.
        for (int item : {-1, 0}) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_COMBOBOX;
            mis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
            mis.itemID = static_cast<UINT>(item);
            mis.itemHeight = static_cast<UINT>(font_height);
            if (parent)
                SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
            (item < 0 ? s.field_height : item_height) =
                std::max(1, static_cast<int>(mis.itemHeight));
        }
    }
    ListSend(s, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(item_height), 0));
}

// Has to run after a change of the field height or the window size, as the edit child does not
// follow by itself.
void PlaceChildren(ComboState& s) {
    if (s.edit) {
        RECT field = FieldRect(s);
        MoveWindow(s.edit, field.left, field.top, field.right - field.left,
                   field.bottom - field.top, TRUE);
    }
}

// Asks for exactly the closed height, which OnWindowPosChanging lets through without touching
// dropped_height.
void FitHeight(ComboState& s) {
    RECT window;
    GetWindowRect(s.hwnd, &window);
    SetWindowPos(s.hwnd, nullptr, 0, 0, window.right - window.left, WindowHeightFor(s),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT OnCreate(ComboState& s, const CREATESTRUCTW* cs) {
    DWORD style = static_cast<DWORD>(cs->style);
    if ((style & 3) == CBS_SIMPLE) {
        // Not provided: a simple combo behaves as an editable drop-down.
        style = (style & ~3u) | CBS_DROPDOWN;
        SetWindowLongPtrW(s.hwnd, GWL_STYLE,
                          static_cast<LONG_PTR>((Style(s.hwnd) & ~3u) | CBS_DROPDOWN));
    }
    // Saved before FitHeight shrinks the window, since the height asked for at creation means the
    // open size.
    s.dropped_height = cs->cy;
    // The list shows its scroll bar while it holds more rows than it shows.
    DWORD list_style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_COMBOBOX;
    if (style & CBS_SORT)
        list_style |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        list_style |= LBS_OWNERDRAWFIXED;
    if (style & CBS_HASSTRINGS)
        list_style |= LBS_HASSTRINGS;
    // A pop-up instead of a child, so it can reach beyond the edges of the combo and its parent.
    // The combo is passed both as the owner and as the creation parameter.
    s.list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_COMBOLBOXW, u"", list_style, 0, 0,
                             std::max(1, cs->cx), 10, s.hwnd, nullptr, cs->hInstance, s.hwnd);
    // Returning -1 from WM_CREATE makes the creation of the whole combo fail.
    if (!s.list)
        return -1;
    // Needs the list, which receives the row height, and must come before FitHeight, which uses
    // the field height.
    MeasureHeights(s);
    if ((style & 3) == CBS_DROPDOWN) {
        DWORD edit_style = WS_CHILD | WS_VISIBLE;
        if (style & CBS_AUTOHSCROLL)
            edit_style |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            edit_style |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            edit_style |= ES_LOWERCASE;
        // The combo's window text becomes the edit's first text. The size of 10 by 10 is a
        // placeholder until PlaceChildren runs.
        s.edit = CreateWindowExW(0, WC_EDITW, cs->lpszName, edit_style, 0, 0, 10, 10, s.hwnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboEditId)),
                                 cs->hInstance, nullptr);
        if (!s.edit)
            return -1;
        // Creating a window with WS_DISABLED sends no WM_ENABLE, so the edit has to be disabled
        // here.
        if (style & WS_DISABLED)
            EnableWindow(s.edit, FALSE);
    }
    FitHeight(s);
    PlaceChildren(s);
    return 0;
}

LRESULT OnWindowPosChanging(ComboState& s, WINDOWPOS* pos) {
    // The given height is the height with the list open; the closed combo keeps the field's.
    if (!(pos->flags & SWP_NOSIZE) && pos->cy != WindowHeightFor(s)) {
        // With a field of 17, a request for 150 is remembered as the open height and the window
        // stays at 23. A request for exactly 23 leaves the remembered height alone.
        s.dropped_height = pos->cy;
        pos->cy = WindowHeightFor(s);
    }
    return 0;
}

LRESULT OnSetItemHeight(ComboState& s, long index, int height) {
    if (height <= 0 || height > 255)
        return CB_ERR;
    // A negative index means the field. Any other index sets the one height that the rows share.
    if (index < 0) {
        s.field_height = height;
        FitHeight(s);
        PlaceChildren(s);
        InvalidateRect(s.hwnd, nullptr, TRUE);
        return 0;
    }
    ListSend(s, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(height), 0));
    return 0;
}

// The count includes the terminator: a count of 4 with "Column" selected copies "Col" and returns
// 3.
LRESULT OnGetText(ComboState& s, WPARAM count, LPWSTR buffer) {
    if (Editable(s))
        return SendMessageW(s.edit, WM_GETTEXT, count, reinterpret_cast<LPARAM>(buffer));
    if (!buffer || count == 0)
        return 0;
    int sel = CurSel(s);
    std::u16string text = sel >= 0 ? ItemText(s, sel) : std::u16string();
    std::size_t n = std::min<std::size_t>(text.size(), count - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

// A drop-down list cannot show free text, so this selects the row with exactly that text. With
// null or no match the selection stays and the result is CB_ERR. The parent is not notified.
LRESULT OnSetText(ComboState& s, LPCWSTR text) {
    if (Editable(s))
        return SendMessageW(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    LRESULT found = text ? ListSend(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text))
                         : LB_ERR;
    if (found == LB_ERR)
        return CB_ERR;
    ListSend(s, LB_SETCURSEL, static_cast<WPARAM>(found));
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT OnGetEditSel(const ComboState& s, WPARAM wp, LPARAM lp) {
    if (!s.edit)
        return CB_ERR;
    return SendMessageW(s.edit, EM_GETSEL, wp, lp);
}

LRESULT OnSetEditSel(const ComboState& s, LPARAM lp) {
    if (!s.edit)
        return CB_ERR;
    // The halves are widened as signed values so that an end of 0xFFFF arrives as -1, meaning up
    // to the end of the text, and not as position 65535.
    SendMessageW(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lp))),
                 static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lp))));
    return TRUE;
}

// Reports the combo's place with the remembered open height, whether or not the list is open. The
// list's actual rectangle, which depends on its rows, is not consulted.
LRESULT OnGetDroppedControlRect(const ComboState& s, RECT* r) {
    if (!r)
        return CB_ERR;
    GetWindowRect(s.hwnd, r);
    r->bottom = r->top + std::max(s.dropped_height, WindowHeightFor(s));
    return TRUE;
}

// While the list is closed, Enter and Escape are not claimed and stay with the dialog. The message
// pointer is null when the caller asks in general and not about a certain key.
LRESULT OnGetDlgCode(const ComboState& s, const MSG* msg) {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (s.dropped && msg && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;  // Enter and Escape close the open list, not the dialog
    }
    return code;
}

// The field is refreshed even on failure, because an index out of range clears the list's
// selection as well as returning an error.
LRESULT OnSetCurSel(ComboState& s, WPARAM index) {
    LRESULT result = ListSend(s, LB_SETCURSEL, index);
    ShowSelectionInField(s);
    return result;
}

// The search begins after the start row, and -1 begins at the top. Without a match, selection and
// field are left as they were.
LRESULT OnSelectString(ComboState& s, WPARAM start, LPARAM text) {
    LRESULT found = ListSend(s, LB_FINDSTRING, start, text);
    if (found != LB_ERR) {
        ListSend(s, LB_SETCURSEL, static_cast<WPARAM>(found));
        ShowSelectionInField(s);
    }
    return found;
}

// The hot state ends by polling: the timer looks whether the pointer is still over the combo and
// stops itself once it has left.
LRESULT OnTimer(ComboState& s, UINT_PTR id) {
    if (id == 1 && !PointerOver(s.hwnd)) {
        s.hot = false;
        KillTimer(s.hwnd, 1);
        InvalidateRect(s.hwnd, nullptr, FALSE);
    }
    return 0;
}

LRESULT OnMouseMove(ComboState& s) {
    if (!s.hot) {
        s.hot = true;
        SetTimer(s.hwnd, 1, kLeaveCheckMs, nullptr);
        InvalidateRect(s.hwnd, nullptr, FALSE);
    }
    return 0;
}

}  // namespace

// Looks up the window's state and hands each message to its handler. Most CB_ messages become the
// matching LB_ message, and results can go back unchanged because CB_ERR and LB_ERR are both -1.
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ComboState* s = StateFor<ComboState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_CREATE:
            return OnCreate(*s, reinterpret_cast<const CREATESTRUCTW*>(lp));
        case WM_DESTROY:
            // The list is a separate top-level window and is destroyed here; the edit is a child
            // and goes with the combo.
            if (s->list)
                DestroyWindow(s->list);
            s->list = nullptr;
            return 0;
        case WM_WINDOWPOSCHANGING:
            return OnWindowPosChanging(*s, reinterpret_cast<WINDOWPOS*>(lp));
        case WM_SIZE:
            PlaceChildren(*s);
            return 0;
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            return 1;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            if (s->edit)
                SendMessageW(s->edit, WM_SETFONT, wp, lp);
            SendMessageW(s->list, WM_SETFONT, wp, 0);
            // An owner-drawn combo keeps the heights its parent gave at creation, or those set
            // later by CB_SETITEMHEIGHT.
            if (!OwnerDraw(*s)) {
                MeasureHeights(*s);
                FitHeight(*s);
                PlaceChildren(*s);
            }
            if (LOWORD(lp))
                InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_GETTEXT:
            return OnGetText(*s, wp, reinterpret_cast<LPWSTR>(lp));
        case WM_GETTEXTLENGTH:
            if (Editable(*s))
                return GetWindowTextLengthW(s->edit);
            return CurSel(*s) >= 0 ? ListSend(*s, LB_GETTEXTLEN, static_cast<WPARAM>(CurSel(*s)))
                                   : 0;
        case WM_SETTEXT:
            return OnSetText(*s, reinterpret_cast<LPCWSTR>(lp));
        case WM_GETDLGCODE:
            return OnGetDlgCode(*s, reinterpret_cast<const MSG*>(lp));
        case WM_SETFOCUS:
            return OnSetFocus(*s);
        case WM_KILLFOCUS:
            return OnKillFocus(*s, reinterpret_cast<HWND>(wp));
        case WM_KEYDOWN:
            return OnKeyDown(*s, static_cast<UINT>(wp), lp);
        case WM_SYSKEYDOWN:
            return OnSysKeyDown(*s, static_cast<UINT>(wp), lp);
        case WM_CHAR:
            return OnChar(*s, static_cast<WCHAR>(wp));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return OnLButtonDown(*s, LParamToPoint(lp));
        case WM_MOUSEMOVE:
            return OnMouseMove(*s);
        case WM_TIMER:
            return OnTimer(*s, wp);
        case WM_MOUSEWHEEL:
            // A dropped list scrolls; a closed combo steps its selection.
            if (s->dropped)
                return ListSend(*s, WM_MOUSEWHEEL, wp, lp);
            // One wheel message moves one row, however large its delta is.
            MoveSelection(*s, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? VK_UP : VK_DOWN);
            return 0;
        case WM_COMMAND:
            return OnCommand(*s, wp, lp);
        case kComboListCancel:
            OnListCancel(*s);
            return 0;
        case WM_ENABLE:
            if (s->edit)
                EnableWindow(s->edit, wp != 0);
            // A disabled combo must not keep an open list that holds the capture, so it closes as
            // a cancel.
            if (!wp)
                RollUp(*s, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        // The list's messages.
        case CB_ADDSTRING:
            return ListSend(*s, LB_ADDSTRING, 0, lp);
        case CB_INSERTSTRING:
            return ListSend(*s, LB_INSERTSTRING, wp, lp);
        case CB_DELETESTRING: {
            LRESULT result = ListSend(*s, LB_DELETESTRING, wp, 0);
            // The deleted row may be the one the field shows. The text of an edit child is not
            // changed.
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case CB_RESETCONTENT:
            ListSend(*s, LB_RESETCONTENT);
            if (s->edit)
                SetWindowTextW(s->edit, u"");
            InvalidateRect(hwnd, nullptr, FALSE);
            return CB_OKAY;
        case CB_GETCOUNT:
            return ListSend(*s, LB_GETCOUNT);
        case CB_GETCURSEL:
            return CurSel(*s);
        case CB_SETCURSEL:
            return OnSetCurSel(*s, wp);
        case CB_GETLBTEXT:
            return ListSend(*s, LB_GETTEXT, wp, lp);
        case CB_GETLBTEXTLEN:
            return ListSend(*s, LB_GETTEXTLEN, wp);
        case CB_GETITEMDATA:
            // Item data of -1 cannot be told from CB_ERR by the return value.
            return ListSend(*s, LB_GETITEMDATA, wp);
        case CB_SETITEMDATA:
            return ListSend(*s, LB_SETITEMDATA, wp, lp) == LB_ERR ? CB_ERR : CB_OKAY;
        case CB_FINDSTRING:
            return ListSend(*s, LB_FINDSTRING, wp, lp);
        case CB_FINDSTRINGEXACT:
            return ListSend(*s, LB_FINDSTRINGEXACT, wp, lp);
        case CB_SELECTSTRING:
            return OnSelectString(*s, wp, lp);
        case CB_GETTOPINDEX:
            return ListSend(*s, LB_GETTOPINDEX);
        case CB_SETTOPINDEX:
            return ListSend(*s, LB_SETTOPINDEX, wp) == LB_ERR ? CB_ERR : CB_OKAY;
        case CB_LIMITTEXT:
            if (s->edit)
                SendMessageW(s->edit, EM_LIMITTEXT, wp, 0);
            return TRUE;
        case CB_GETEDITSEL:
            return OnGetEditSel(*s, wp, lp);
        case CB_SETEDITSEL:
            return OnSetEditSel(*s, lp);
        case CB_SHOWDROPDOWN:
            if (wp)
                DropDown(*s);
            else
                RollUp(*s, false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return s->dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT:
            return OnGetDroppedControlRect(*s, reinterpret_cast<RECT*>(lp));
        case CB_SETITEMHEIGHT:
            // The index is narrowed to a signed value so that -1 is recognised as the field.
            return OnSetItemHeight(*s, static_cast<long>(static_cast<INT_PTR>(wp)),
                                   static_cast<int>(lp));
        case CB_GETITEMHEIGHT:
            return static_cast<long>(static_cast<INT_PTR>(wp)) < 0 ? s->field_height
                                                                   : ListSend(*s, LB_GETITEMHEIGHT);
        case CB_SETMINVISIBLE:
            if (static_cast<int>(wp) <= 0)
                return FALSE;
            // Takes effect the next time the list opens; an open list keeps its size.
            s->min_visible = static_cast<int>(wp);
            return TRUE;
        case CB_GETMINVISIBLE:
            return s->min_visible;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
