// The list view's window procedure, its creation and destruction, its class registration, and
// the small properties: font, redraw, colours, extended styles, spacing and image lists.
#include <algorithm>

#include "controls/header_control.h"
#include "controls/list_view.h"
#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {
namespace {

// Without the arrows bit a dialog would use the arrow keys to move between controls, and without
// the characters bit it could take typed letters as mnemonics, so OnKeyDown and OnChar would miss
// them. Tab is not asked for, so it still leaves the list in a dialog.
constexpr LRESULT kWantArrowsAndChars = 0x0001 | 0x0080;  // DLGC_WANTARROWS | DLGC_WANTCHARS

// The LVSIL_* values double as indices into m_image_lists: 0 normal, 1 small, 2 state. Any other
// value, such as 7, gives -1, which the callers must check before indexing.
int ImageListIndex(WPARAM which) {
    int index = static_cast<int>(which);
    return index >= LVSIL_NORMAL && index <= LVSIL_STATE ? index : -1;
}

}  // namespace

// The view is the style's LVS_TYPEMASK field cast straight to View, so the enum's values must stay
// equal to LVS_ICON, LVS_REPORT, LVS_SMALLICON and LVS_LIST. Nothing that can fail happens here;
// the header and the measuring DC wait for OnCreate.
ListView::ListView(HWND hwnd, const CREATESTRUCTW& cs)
    : m_hwnd(hwnd),
      m_style(static_cast<DWORD>(cs.style)),
      m_view(static_cast<View>(cs.style & LVS_TYPEMASK)) {}

// A message passes three stages: a press on a scroll bar may first move the focus, then the bars
// may take the message for themselves, and only what they leave reaches the switch. The switch
// unpacks wp and lp and calls one handler; messages without a case go to the default procedure.
LRESULT ListView::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    // The scroll bars' painting, presses and thumb drag; a press on a bar never reaches the
    // items, since it is a non-client press. It focuses the list, as a press on the items does,
    // so that the wheel goes on where the bar left off.
    if (msg == WM_NCLBUTTONDOWN && (wp == HTVSCROLL || wp == HTHSCROLL) && GetFocus() != m_hwnd) {
        // SetFocus sends the focus messages before it returns, and code that runs on them may
        // destroy this window. Hence the Dead() check before the bars are given the message.
        SetFocus(m_hwnd);
        if (Dead()) {
            return 0;
        }
    }
    // An engaged optional ends the handling even when the result in it is 0; only an empty one
    // lets the message go on to the switch.
    if (std::optional<LRESULT> done = m_bars.HandleMessage(m_hwnd, msg, wp, lp)) {
        return *done;
    }
    switch (msg) {
        // Window life and properties.
        case WM_CREATE:
            return OnCreate();
        // The items go at WM_DESTROY, while the header child still exists. Children are gone by
        // WM_NCDESTROY, the window's last message, where only handles are released.
        case WM_DESTROY:
            OnDestroy();
            return DefWindowProcW(m_hwnd, msg, wp, lp);
        case WM_NCDESTROY:
            OnNcDestroy();
            return DefWindowProcW(m_hwnd, msg, wp, lp);
        case WM_STYLECHANGED:
            return OnStyleChanged(static_cast<int>(wp), reinterpret_cast<const STYLESTRUCT*>(lp));
        case WM_SIZE:
            OnSize();
            return 0;
        case WM_SETFONT:
            OnSetFont(reinterpret_cast<HFONT>(wp), LOWORD(lp) != 0);
            return 0;
        case WM_GETFONT:
            // Answers null while no font has been set, although Font() then supplies the default
            // GUI font for measuring and for the header.
            return reinterpret_cast<LRESULT>(m_font);
        case WM_SETREDRAW:
            // The default procedure must run first: it turns the window's drawing back on, and the
            // invalidations OnSetRedraw makes would be lost before that.
            DefWindowProcW(m_hwnd, msg, wp, lp);
            OnSetRedraw(wp != 0);
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_ENABLE:
            OnSysColorChange();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the background itself
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_GETDLGCODE:
            return kWantArrowsAndChars;
        case WM_NOTIFY:
            return OnHeaderNotify(reinterpret_cast<NMHDR*>(lp));

        // Input.
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            OnButtonDown(msg == WM_RBUTTONDOWN, wp, LParamToPoint(lp));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            OnButtonUp(msg == WM_RBUTTONUP, LParamToPoint(lp));
            return 0;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            OnButtonDoubleClick(msg == WM_RBUTTONDBLCLK, wp, LParamToPoint(lp));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(wp, LParamToPoint(lp));
            return 0;
        case WM_CAPTURECHANGED:
            OnCaptureChanged();
            return 0;
        case WM_MOUSEWHEEL:
            // Shift turns the wheel into horizontal scrolling.
            OnWheel(GET_WHEEL_DELTA_WPARAM(wp), (GET_KEYSTATE_WPARAM(wp) & MK_SHIFT) != 0);
            return 0;
        // Windows reports a tilt to the right as positive, while OnWheel takes positive as left,
        // so +120 goes in as -120.
        case WM_MOUSEHWHEEL:
            OnWheel(-GET_WHEEL_DELTA_WPARAM(wp), true);  // a tilt to the right scrolls right
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            // Puts the scroll code (low word) and the thumb position (high word) into one int:
            // code 4 at position 10 becomes 0x000A0004. OnScroll has to split them again.
            OnScroll(msg == WM_VSCROLL, LOWORD(wp) | (static_cast<int>(HIWORD(wp)) << 16));
            return 0;
        case WM_KEYDOWN:
            return OnKeyDown(static_cast<UINT>(wp), lp);
        case WM_CHAR:
            OnChar(static_cast<WCHAR>(wp));
            return 0;
        case WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus();
            return 0;

        // Items.
        case LVM_GETITEMCOUNT:
            return Count();
        case LVM_SETITEMCOUNT:
            return SetItemCount(static_cast<int>(wp));
        case LVM_INSERTITEMW:
            return InsertItem(reinterpret_cast<const LVITEMW*>(lp));
        case LVM_DELETEITEM:
            return DeleteItem(static_cast<int>(wp));
        case LVM_DELETEALLITEMS:
            return DeleteAllItems();
        case LVM_SETITEMW:
            return SetItem(reinterpret_cast<const LVITEMW*>(lp));
        case LVM_GETITEMW:
            return GetItem(reinterpret_cast<LVITEMW*>(lp));
        case LVM_SETITEMTEXTW:
            return SetItemText(static_cast<int>(wp), reinterpret_cast<const LVITEMW*>(lp));
        case LVM_GETITEMTEXTW:
            return GetItemText(static_cast<int>(wp), reinterpret_cast<LVITEMW*>(lp));
        case LVM_SETITEMSTATE:
            return SetItemState(static_cast<int>(wp), reinterpret_cast<const LVITEMW*>(lp));
        case LVM_GETITEMSTATE:
            return GetItemState(static_cast<int>(wp), static_cast<UINT>(lp));
        case LVM_GETSELECTEDCOUNT:
            return SelectedCount();
        // The cast to int brings back the -1 that callers pass to start before the first item,
        // which arrives here as a huge unsigned WPARAM. LVM_FINDITEMW relies on the same cast.
        case LVM_GETNEXTITEM:
            return GetNextItem(static_cast<int>(wp), LOWORD(lp));
        case LVM_FINDITEMW:
            return FindItem(static_cast<int>(wp), reinterpret_cast<const LVFINDINFOW*>(lp));
        // The comparison function comes in lp and the caller's own value in wp. The last argument
        // picks what the function compares: the items' data here, the items' indices for
        // LVM_SORTITEMSEX.
        case LVM_SORTITEMS:
            return SortItems(reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp), false);
        case LVM_SORTITEMSEX:
            return SortItems(reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp), true);
        case LVM_GETSELECTIONMARK:
            return SelectionMark();
        // The index comes in lp here, not in wp as in most item messages.
        case LVM_SETSELECTIONMARK:
            return SetSelectionMark(static_cast<int>(lp));

        // Columns.
        case LVM_INSERTCOLUMNW:
            return InsertColumn(static_cast<int>(wp), reinterpret_cast<const LVCOLUMNW*>(lp));
        case LVM_SETCOLUMNW:
            return SetColumn(static_cast<int>(wp), reinterpret_cast<const LVCOLUMNW*>(lp));
        case LVM_GETCOLUMNW:
            return GetColumn(static_cast<int>(wp), reinterpret_cast<LVCOLUMNW*>(lp));
        case LVM_DELETECOLUMN:
            return DeleteColumn(static_cast<int>(wp));
        case LVM_SETCOLUMNWIDTH:
            // The cast to SHORT keeps the sign of the 16-bit width, so 0xFFFF arrives as
            // LVSCW_AUTOSIZE (-1) and 0xFFFE as LVSCW_AUTOSIZE_USEHEADER (-2) rather than as
            // widths of 65535 and 65534 pixels.
            return SetColumnWidth(static_cast<int>(wp), static_cast<SHORT>(LOWORD(lp)));
        case LVM_GETCOLUMNWIDTH:
            return GetColumnWidth(static_cast<int>(wp));
        case LVM_GETHEADER:
            return reinterpret_cast<LRESULT>(m_header);
        case LVM_GETSTRINGWIDTHW:
            return StringWidth(reinterpret_cast<LPCWSTR>(lp));

        // Layout, hit testing and scrolling.
        case LVM_GETITEMRECT:
            return GetItemRect(static_cast<int>(wp), reinterpret_cast<RECT*>(lp));
        case LVM_GETSUBITEMRECT:
            return GetSubItemRect(static_cast<int>(wp), reinterpret_cast<RECT*>(lp));
        case LVM_GETITEMPOSITION:
            return GetItemPosition(static_cast<int>(wp), reinterpret_cast<POINT*>(lp));
        case LVM_HITTEST:
            return HitTest(reinterpret_cast<LVHITTESTINFO*>(lp), false, false);
        case LVM_SUBITEMHITTEST:
            return HitTest(reinterpret_cast<LVHITTESTINFO*>(lp), true, false);
        case LVM_ENSUREVISIBLE:
            return EnsureVisible(static_cast<int>(wp), lp != 0);
        case LVM_SCROLL:
            return Scroll(static_cast<int>(wp), static_cast<int>(lp));
        case LVM_GETTOPINDEX:
            return TopIndex();
        case LVM_GETCOUNTPERPAGE:
            return CountPerPage();
        case LVM_GETVIEWRECT:
            return GetViewRect(reinterpret_cast<RECT*>(lp));
        case LVM_GETORIGIN:
            return GetOrigin(reinterpret_cast<POINT*>(lp));
        case LVM_ARRANGE:
            // Items always keep their arranged places; arranging only repaints.
            InvalidateAll();
            return TRUE;
        case LVM_UPDATE:
            if (static_cast<int>(wp) < 0 || static_cast<int>(wp) >= Count()) {
                return FALSE;
            }
            InvalidateItem(static_cast<int>(wp));
            return TRUE;
        case LVM_REDRAWITEMS:
            // The range is cut to the items that exist: -5 to 100 with three items repaints 0 to
            // 2. In an empty list the upper end is -1, so the loop does not run, and the answer is
            // still TRUE.
            for (int i = std::max(0, static_cast<int>(wp));
                 i <= std::min(static_cast<int>(lp), Count() - 1); ++i) {
                InvalidateItem(i);
            }
            return TRUE;
        case LVM_SETICONSPACING:
            // Both halves are sign-extended, so an lp of -1 becomes -1 and -1, which
            // SetIconSpacing takes as a return to the default.
            return SetIconSpacing(static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)));
        case LVM_GETITEMSPACING:
            return ItemSpacing(wp != 0);

        // Image lists, colours and styles.
        case LVM_SETIMAGELIST:
            return reinterpret_cast<LRESULT>(
                SetImageList(static_cast<int>(wp), reinterpret_cast<HIMAGELIST>(lp)));
        case LVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(GetImageList(static_cast<int>(wp)));
        case LVM_GETBKCOLOR:
            return BkColor();
        case LVM_SETBKCOLOR:
            return SetBkColor(static_cast<COLORREF>(lp));
        case LVM_GETTEXTCOLOR:
            return TextColor();
        case LVM_SETTEXTCOLOR:
            return SetTextColor(static_cast<COLORREF>(lp));
        case LVM_GETTEXTBKCOLOR:
            return TextBkColor();
        case LVM_SETTEXTBKCOLOR:
            return SetTextBkColor(static_cast<COLORREF>(lp));
        case LVM_SETEXTENDEDLISTVIEWSTYLE:
            return SetExtendedStyle(static_cast<DWORD>(wp), static_cast<DWORD>(lp));
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return ExtendedStyle();

        default:
            return DefWindowProcW(m_hwnd, msg, wp, lp);
    }
}

// Makes the two things the rest of the list relies on: a memory DC for measuring text outside a
// paint, and the header child. The header starts hidden and without a size, since the layout
// places it when it is to show.
LRESULT ListView::OnCreate() {
    m_measure_dc = CreateCompatibleDC(nullptr);
    DWORD header_style = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
    // Only a header with HDS_BUTTONS reports clicks on its items, which OnHeaderNotify turns into
    // LVN_COLUMNCLICK. OnStyleChanged keeps this bit in step later.
    if (!(m_style & LVS_NOSORTHEADER)) {
        header_style |= HDS_BUTTONS;
    }
    m_header = CreateWindowExW(0, WC_HEADERW, nullptr, header_style, 0, 0, 0, 0, m_hwnd, nullptr,
                               nullptr, nullptr);
    if (!m_measure_dc || !m_header) {
        // An answer of -1 makes the window's creation fail. One of the two may exist by then:
        // OnNcDestroy frees the DC if there is one, and a header goes with its parent.
        return -1;
    }
    // StringWidth measures with whatever font this DC holds, so it must follow Font(), here and in
    // OnSetFont.
    SelectObject(m_measure_dc, Font());
    SendMessageW(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    InvalidateLayout();
    return 0;
}

// Deleting every item tells the parent about each one (LVN_DELETEALLITEMS, LVN_DELETEITEM),
// so that it can free what the items' data point to.
void ListView::OnDestroy() {
    DeleteAllItems();
}

void ListView::OnNcDestroy() {
    // m_style follows every GWL_STYLE change, so it is the style at destruction that decides who
    // owns the image lists, not the one at creation.
    if (!(m_style & LVS_SHAREIMAGELISTS)) {
        for (HIMAGELIST& list : m_image_lists) {
            if (list) {
                ImageList_Destroy(list);
            }
            list = nullptr;
        }
    }
    if (m_measure_dc) {
        DeleteDC(m_measure_dc);
        m_measure_dc = nullptr;
    }
    ControlLife::Detach(m_hwnd);
}

// The change has already been made when this arrives, so it cannot be refused; the list only
// brings its copies of the style and the view, the header and the scroll positions into line.
// Changes of the window's extended style are ignored.
LRESULT ListView::OnStyleChanged(int which, const STYLESTRUCT* change) {
    if (which != GWL_STYLE || !change) {
        return 0;
    }
    DWORD old_style = m_style;
    m_style = change->styleNew;
    View old_view = m_view;
    m_view = static_cast<View>(m_style & LVS_TYPEMASK);
    // The exclusive or leaves only the bits that differ, so the header is touched only when
    // LVS_NOSORTHEADER itself was switched.
    if ((old_style ^ m_style) & LVS_NOSORTHEADER) {
        LONG_PTR header_style = GetWindowLongPtrW(m_header, GWL_STYLE);
        header_style = (m_style & LVS_NOSORTHEADER) ? (header_style & ~HDS_BUTTONS)
                                                    : (header_style | HDS_BUTTONS);
        SetWindowLongPtrW(m_header, GWL_STYLE, header_style);
    }
    if (old_view != m_view) {
        // Each view scrolls in its own units, so a new view starts at its origin.
        m_bars.SetPos(m_hwnd, ScrollBar::kVertical, 0);
        m_bars.SetPos(m_hwnd, ScrollBar::kHorizontal, 0);
    }
    // Done for any style change, not only for a new view, since other bits can also alter what
    // shows and where.
    InvalidateLayout();
    InvalidateAll();
    return 0;
}

// The items' area, and with it the number of items on a line, comes from the client area, so a new
// size makes the layout stale.
void ListView::OnSize() {
    InvalidateLayout();
    InvalidateAll();
}

// The caller keeps ownership of m_font, and the fallback is a stock object, so neither is ever
// deleted here.
HFONT ListView::Font() const {
    return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A null font goes back to the default one. The new font must be in the measuring DC before
// anything is measured again.
void ListView::OnSetFont(HFONT font, bool redraw) {
    m_font = font;
    SelectObject(m_measure_dc, Font());
    SendMessageW(m_header, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    // Each item caches its label's width, measured in the old font. Were these kept, the next
    // layout would size the items by the wrong text widths.
    ForgetLabelWidths();
    InvalidateLayout();
    if (redraw) {
        InvalidateAll();
    }
}

// With redraw off the list does no layout or painting work at all (the window manager drops
// invalidations); turning it on again lays out once and repaints.
void ListView::OnSetRedraw(bool redraw) {
    m_redraw = redraw;
    if (redraw) {
        InvalidateLayout();
        InvalidateAll();
        // The header is a window with an update region of its own, so it is asked to repaint
        // separately.
        RedrawWindow(m_header, nullptr, nullptr, RDW_INVALIDATE);
    }
}

// The colours are read at each paint, so a new scheme or a change of the enabled state only
// needs a repaint (of the header too).
void ListView::OnSysColorChange() {
    InvalidateAll();
    // Nothing is lost by skipping the header while redraw is off, because OnSetRedraw invalidates
    // it when redraw comes back.
    if (m_redraw) {
        InvalidateRect(m_header, nullptr, FALSE);
    }
}

// An unset colour is looked up at each call and so follows the system scheme; one that was set
// stays through scheme changes. TextColor and TextBkColor work alike.
COLORREF ListView::BkColor() const {
    return m_bk_color.value_or(GetSysColor(COLOR_WINDOW));
}

COLORREF ListView::TextColor() const {
    return m_text_color.value_or(GetSysColor(COLOR_WINDOWTEXT));
}

// The fallback is the system's window colour, not a background chosen with SetBkColor.
COLORREF ListView::TextBkColor() const {
    return m_text_bk_color.value_or(GetSysColor(COLOR_WINDOW));
}

// Colours have no effect on sizes, so this and the two text colour setters repaint without making
// the layout stale.
BOOL ListView::SetBkColor(COLORREF color) {
    m_bk_color = color;
    InvalidateAll();
    return TRUE;
}

BOOL ListView::SetTextColor(COLORREF color) {
    m_text_color = color;
    InvalidateAll();
    return TRUE;
}

BOOL ListView::SetTextBkColor(COLORREF color) {
    m_text_bk_color = color;
    InvalidateAll();
    return TRUE;
}

// A zero mask changes every bit. Answers the previous extended style.
DWORD ListView::SetExtendedStyle(DWORD mask, DWORD style) {
    DWORD old = m_ex_style;
    if (mask == 0) {
        mask = 0xFFFFFFFF;
    }
    // Bits outside the mask keep their old value: with 0x21 set, a mask of 0x20 and a style of 0
    // leave 0x01.
    m_ex_style = (m_ex_style & ~mask) | (style & mask);
    if (old != m_ex_style) {
        InvalidateLayout();
        InvalidateAll();
    }
    return old;
}

// -1 (or 0) restores the default spacing. Answers the previous spacing (cx low, cy high).
DWORD ListView::SetIconSpacing(int cx, int cy) {
    // Read before anything changes, since it is both the answer and the source of a dimension the
    // caller leaves out.
    DWORD old = ItemSpacing(false);
    if (cx <= 0 && cy <= 0) {
        m_icon_spacing.reset();
    } else {
        // A single positive value changes only its own dimension: 150 and 0 over a spacing of 75
        // by 80 gives 150 by 80.
        m_icon_spacing = SIZE{cx > 0 ? cx : static_cast<LONG>(LOWORD(old)),
                              cy > 0 ? cy : static_cast<LONG>(HIWORD(old))};
    }
    InvalidateLayout();
    InvalidateAll();
    return old;
}

// The replaced list goes back to the caller, who must destroy it if it is no longer needed. The
// new one is destroyed with the window if still attached then, unless LVS_SHAREIMAGELISTS is set.
// An unknown kind changes nothing and answers null, just as an empty slot does.
HIMAGELIST ListView::SetImageList(int which, HIMAGELIST list) {
    int index = ImageListIndex(static_cast<WPARAM>(which));
    if (index < 0) {
        return nullptr;
    }
    HIMAGELIST old = m_image_lists[index];
    m_image_lists[index] = list;
    // The images' sizes feed the cell sizes, so a new list needs a new layout as well as a
    // repaint.
    InvalidateLayout();
    InvalidateAll();
    return old;
}

HIMAGELIST ListView::GetImageList(int which) const {
    int index = ImageListIndex(static_cast<WPARAM>(which));
    return index < 0 ? nullptr : m_image_lists[index];
}

}  // namespace controls::detail

namespace controls {
namespace {

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return detail::ControlLife::Run<detail::ListView>(hwnd, msg, wp, lp);
}

}  // namespace

// Declared outside the unnamed namespace on purpose: inside it, this would name a separate
// function local to this file, with no definition.
LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Both classes are needed before a list can be created, because OnCreate makes a WC_HEADERW child.
// A class that is already registered is left as it is. The first failure ends the loop with false,
// and a class registered before it stays registered.
bool RegisterListViewControls() {
    struct Class {
        LPCWSTR name;
        WNDPROC proc;
    };
    for (const Class& c : {Class{WC_LISTVIEWW, ListViewProc}, Class{WC_HEADERW, HeaderProc}}) {
        WNDCLASSEXW existing;
        if (GetClassInfoExW(nullptr, c.name, &existing)) {
            continue;
        }
        WNDCLASSEXW wc;
        // Without CS_DBLCLKS a double click would arrive as two plain presses and
        // OnButtonDoubleClick would never run. CS_GLOBALCLASS lets other modules in the process
        // create these controls by name.
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = gdi::LoadSystemCursor(IDC_ARROW);
        wc.lpszClassName = c.name;
        if (!RegisterClassExW(&wc)) {
            return false;
        }
    }
    return true;
}

}  // namespace controls
