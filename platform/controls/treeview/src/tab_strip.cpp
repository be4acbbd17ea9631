// The tab control's window procedure, its messages, mouse and keys.
//
// Mouse: a left press on a tab asks TCN_SELCHANGING and, unless refused, selects it and sends
// TCN_SELCHANGE; the button up sends NM_CLICK; the right button up sends NM_RCLICK and then,
// unless the parent answered non-zero, the default WM_CONTEXTMENU. The focus comes with a
// press only with TCS_FOCUSONBUTTONDOWN (never with TCS_FOCUSNEVER). The hot tab follows the
// pointer and is cleared by a 100 ms timer once the pointer has left the window.
//
// Keys (after TCN_KEYDOWN): Left/Up and Right/Down move to the previous or next tab, without
// wrapping; Home and End to the first and last; Ctrl+Tab and Ctrl+Page Down to the next tab,
// Ctrl+Shift+Tab and Ctrl+Page Up to the previous one, wrapping around. Without TCS_BUTTONS
// the selection follows (with TCN_SELCHANGING and TCN_SELCHANGE); with it, only the focus
// moves, and Space or Enter selects the focused button.

#include "tab_strip.h"

#include <algorithm>

#include "controls/common_notify.h"
#include "controls/dialog_codes.h"
#include "controls/up_down.h"

namespace controls::tabs {
namespace {

// Passed to SetTimer by SetHot and compared in OnTimer, which ignores a WM_TIMER with another id.
constexpr UINT_PTR kHotTimer = 1;
constexpr UINT kHotTimerMs = 100;

}  // namespace

// Notifications go to the parent named at creation; without creation data m_notify stays null. The
// memory DC exists so that LayOutItems can measure text at any moment, not just while painting.
TabStrip::TabStrip(HWND hwnd, const CREATESTRUCTW* create)
    : m_hwnd(hwnd),
      m_notify(create ? create->hwndParent : nullptr),
      m_instance(create ? create->hInstance : nullptr) {
    m_measure_dc = CreateCompatibleDC(nullptr);
}

// Only the measuring DC is released here. The font, image list and tooltip window were handed in
// by messages and are left alone.
TabStrip::~TabStrip() {
    if (m_measure_dc) {
        DeleteDC(m_measure_dc);
    }
}

LRESULT TabStrip::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return detail::ControlWindowProc<TabStrip>(hwnd, msg, wp, lp);
}

// Handlers that change what a tab measures only mark the layout dirty, and those that need
// rectangles call EnsureLayout first. A run of insertions therefore costs one layout pass, at the
// next paint, hit test or query.
LRESULT TabStrip::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case TCM_INSERTITEMW:
            return OnInsertItem(static_cast<int>(wp), reinterpret_cast<const TCITEMW*>(lp));
        case TCM_SETITEMW:
            return OnSetItem(static_cast<int>(wp), reinterpret_cast<const TCITEMW*>(lp));
        case TCM_GETITEMW:
            return OnGetItem(static_cast<int>(wp), reinterpret_cast<TCITEMW*>(lp));
        case TCM_DELETEITEM:
            return OnDeleteItem(static_cast<int>(wp));
        case TCM_DELETEALLITEMS:
            return OnDeleteAllItems();
        case TCM_GETITEMCOUNT:
            return static_cast<LRESULT>(m_items.size());
        case TCM_GETCURSEL:
            return m_selected;
        case TCM_SETCURSEL:
            return OnSetCurSel(static_cast<int>(wp));
        case TCM_GETCURFOCUS:
            return m_focus;
        case TCM_SETCURFOCUS:
            return OnSetCurFocus(static_cast<int>(wp));
        case TCM_GETITEMRECT:
            return OnGetItemRect(static_cast<int>(wp), reinterpret_cast<RECT*>(lp));
        case TCM_HITTEST:
            return OnHitTest(reinterpret_cast<TCHITTESTINFO*>(lp));
        case TCM_ADJUSTRECT:
            return OnAdjustRect(static_cast<BOOL>(wp), reinterpret_cast<RECT*>(lp));
        case TCM_SETITEMSIZE:
            return OnSetItemSize(lp);
        case TCM_SETPADDING:
            return OnSetPadding(lp);
        case TCM_SETMINTABWIDTH:
            return OnSetMinTabWidth(static_cast<int>(lp));
        case TCM_GETROWCOUNT:
            EnsureLayout();
            return m_row_count;
        case TCM_SETIMAGELIST:
            return OnSetImageList(reinterpret_cast<HIMAGELIST>(lp));
        case TCM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(m_images);
        case TCM_SETTOOLTIPS:
            return OnSetToolTips(reinterpret_cast<HWND>(wp));
        case TCM_GETTOOLTIPS:
            return reinterpret_cast<LRESULT>(m_tooltips);
        // The size of the per-tab data cannot be changed: TabItem holds exactly one LPARAM.
        case TCM_SETITEMEXTRA:
            return FALSE;
        case WM_SETFONT:
            return OnSetFont(reinterpret_cast<HFONT>(wp), static_cast<BOOL>(LOWORD(lp)));
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(m_font);
        // The client width decides where rows wrap and whether the tabs overflow, and the style
        // bits choose between those modes, so both messages discard the layout.
        case WM_SIZE:
        case WM_STYLECHANGED:
            InvalidateLayout();
            return 0;
        // These change colours or the focus rectangle but no tab's size, so a repaint is enough
        // and the layout is kept.
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(m_hwnd, nullptr, TRUE);
            return 0;
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT: {
            // The layout must be settled before drawing, as Paint reads the rectangles and clips
            // to VisibleRight without calling EnsureLayout itself.
            EnsureLayout();
            PAINTSTRUCT ps;
            // A non-zero wParam is a DC supplied by the sender, who keeps control of it;
            // BeginPaint and EndPaint are paired only when there is none.
            HDC hdc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(m_hwnd, &ps);
            if (hdc) {
                Paint(hdc);
            }
            if (!wp) {
                EndPaint(m_hwnd, &ps);
            }
            return 0;
        }
        case WM_HSCROLL:
            return OnArrowsScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return OnButtonDown(LParamToPoint(lp));
        case WM_LBUTTONUP:
            return OnButtonUp(true);
        case WM_RBUTTONUP:
            // The parent may destroy the control while it handles NM_RCLICK, hence the m_destroyed
            // test before the window handle is used again.
            if (OnButtonUp(false) == 0 && !m_destroyed) {
                return DefWindowProcW(m_hwnd, msg, wp, lp);
            }
            return 0;
        case WM_MOUSEMOVE:
            return OnMouseMove(LParamToPoint(lp));
        case WM_TIMER:
            return OnTimer(wp);
        case WM_KEYDOWN:
            return OnKeyDown(static_cast<UINT>(wp), lp);
        case WM_GETDLGCODE:
            // Asking for the arrow keys stops a dialog from using them to move between controls,
            // so they reach OnKeyDown.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_NOTIFYFORMAT:
            return NFR_UNICODE;
        case WM_NCDESTROY:
            // A notification can end in this message while a handler is still waiting in
            // SendMessage. The flag tells that handler to stop, and it keeps EnsureLayout from
            // running; the window's slot is cleared so that it no longer refers to this object.
            m_destroyed = true;
            SetWindowLongPtrW(m_hwnd, 0, 0);
            return DefWindowProcW(m_hwnd, msg, wp, lp);
        default:
            return DefWindowProcW(m_hwnd, msg, wp, lp);
    }
}

LRESULT TabStrip::OnInsertItem(int index, const TCITEMW* item) {
    if (!item || index < 0) {
        return -1;
    }
    // An index past the end appends: with three tabs, 99 becomes 3. The caller gets the position
    // really used.
    index = std::min<int>(index, static_cast<int>(m_items.size()));
    TabItem tab;
    if ((item->mask & TCIF_TEXT) && item->pszText) {
        tab.text = item->pszText;
    }
    if (item->mask & TCIF_IMAGE) {
        tab.image = item->iImage;
    }
    if (item->mask & TCIF_PARAM) {
        tab.param = item->lParam;
    }
    if (item->mask & TCIF_STATE) {
        tab.state = item->dwState & item->dwStateMask;
    }
    m_items.insert(m_items.begin() + index, tab);
    // The first tab put into an empty strip becomes selected and focused without any notification.
    if (m_items.size() == 1) {
        m_selected = 0;
        m_focus = 0;
    } else {
        // Both marks stay on the tab they were on. With tab 2 selected, inserting at 1 or 2 makes
        // it 3, while inserting at 3 leaves it at 2.
        if (m_selected >= index) {
            ++m_selected;
        }
        if (m_focus >= index) {
            ++m_focus;
        }
    }
    InvalidateLayout();
    return index;
}

LRESULT TabStrip::OnSetItem(int index, const TCITEMW* item) {
    if (!item || index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    TabItem& tab = m_items[index];
    if (item->mask & TCIF_TEXT) {
        tab.text = item->pszText ? item->pszText : u"";
    }
    if (item->mask & TCIF_IMAGE) {
        tab.image = item->iImage;
    }
    if (item->mask & TCIF_PARAM) {
        tab.param = item->lParam;
    }
    if (item->mask & TCIF_STATE) {
        // Only the bits named in dwStateMask are replaced. State 5 with mask 3 and new state 2
        // gives (5 & ~3) | 2 = 6.
        tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
    }
    InvalidateLayout();
    return TRUE;
}

LRESULT TabStrip::OnGetItem(int index, TCITEMW* item) const {
    if (!item || index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    const TabItem& tab = m_items[index];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // The copy is cut to leave room for the terminating zero: a buffer of 5 receives at most 4
        // characters. A null or zero-sized buffer is skipped and the call still succeeds.
        std::size_t n = std::min<std::size_t>(tab.text.size(), item->cchTextMax - 1);
        std::copy_n(tab.text.data(), n, item->pszText);
        item->pszText[n] = 0;
    }
    if (item->mask & TCIF_IMAGE) {
        item->iImage = tab.image;
    }
    if (item->mask & TCIF_PARAM) {
        item->lParam = tab.param;
    }
    if (item->mask & TCIF_STATE) {
        item->dwState = tab.state & item->dwStateMask;
    }
    return TRUE;
}

LRESULT TabStrip::OnDeleteItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    m_items.erase(m_items.begin() + index);
    // A mark on the deleted tab becomes -1 and a mark after it moves down by one, so deleting tab
    // 1 turns 3 into 2. No neighbour is selected in its place and the parent is not notified.
    for (int* mark : {&m_selected, &m_focus}) {
        if (*mark == index) {
            *mark = -1;
        } else if (*mark > index) {
            --*mark;
        }
    }
    // The old hot index could now name a different tab; the next mouse move finds the right one.
    m_hot = -1;
    // ScrollOffset indexes m_items with this value, so it must stay below the new count; an empty
    // strip gets 0.
    m_first_visible =
        std::min(m_first_visible, std::max<int>(static_cast<int>(m_items.size()) - 1, 0));
    InvalidateLayout();
    return TRUE;
}

LRESULT TabStrip::OnDeleteAllItems() {
    m_items.clear();
    m_selected = m_focus = m_hot = -1;
    m_first_visible = 0;
    InvalidateLayout();
    return TRUE;
}

// Selects without asking or telling the parent, unlike ChangeSelection. An index out of range
// changes nothing and returns -1, which is also the answer when no tab was selected before.
LRESULT TabStrip::OnSetCurSel(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return -1;
    }
    int previous = m_selected;
    m_selected = index;
    m_focus = index;
    ScrollIntoView(index);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return previous;
}

// With TCS_BUTTONS the focus can rest on a button that is not selected. Otherwise focus and
// selection go together, so the request takes the ChangeSelection route and the parent can refuse
// it.
LRESULT TabStrip::OnSetCurFocus(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    if (style & TCS_BUTTONS) {
        m_focus = index;
        InvalidateRect(m_hwnd, nullptr, TRUE);
    } else if (index != m_selected) {
        ChangeSelection(index);
    }
    return 0;
}

LRESULT TabStrip::OnGetItemRect(int index, RECT* rect) {
    if (!rect || index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    EnsureLayout();
    *rect = DisplayedRect(index);
    return TRUE;
}

LRESULT TabStrip::OnHitTest(TCHITTESTINFO* info) {
    if (!info) {
        return -1;
    }
    EnsureLayout();
    return HitIndex(info->pt, &info->flags);
}

LRESULT TabStrip::OnSetItemSize(LPARAM size) {
    // The returned size describes the layout before the change, so it is brought up to date first.
    // The width is that of the first tab, or 0 in an empty strip, in the low word; the height is
    // in the high word.
    EnsureLayout();
    int old_width = m_items.empty() ? 0 : m_items.front().rect.right - m_items.front().rect.left;
    LRESULT previous = MAKELONG(static_cast<WORD>(old_width), static_cast<WORD>(m_item_height));
    m_item_size.cx = static_cast<short>(LOWORD(size));
    m_item_size.cy = static_cast<short>(HIWORD(size));
    InvalidateLayout();
    return previous;
}

LRESULT TabStrip::OnSetPadding(LPARAM padding) {
    m_padding.cx = static_cast<short>(LOWORD(padding));
    m_padding.cy = static_cast<short>(HIWORD(padding));
    InvalidateLayout();
    return 0;
}

LRESULT TabStrip::OnSetMinTabWidth(int width) {
    int previous = m_min_tab_width;
    m_min_tab_width = width;
    InvalidateLayout();
    return previous;
}

LRESULT TabStrip::OnSetImageList(HIMAGELIST list) {
    HIMAGELIST previous = m_images;
    m_images = list;
    InvalidateLayout();
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT TabStrip::OnSetToolTips(HWND tooltips) {
    m_tooltips = tooltips;
    return 0;
}

LRESULT TabStrip::OnSetFont(HFONT font, BOOL redraw) {
    m_font = font;
    // With redraw off nothing is repainted now, but the dirty flag makes the next EnsureLayout
    // measure with the new font.
    m_layout_dirty = true;
    if (redraw) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT TabStrip::OnArrowsScroll(WORD request, WORD pos, HWND from) {
    // Accepts only the strip's own up-down; scroll messages from elsewhere are ignored. The
    // position is the index of the first tab to show.
    if (from && from == m_arrows && request == SB_THUMBPOSITION) {
        SetFirstVisible(static_cast<short>(pos));
    }
    return 0;
}

// Sends synchronously and returns the parent's answer. The parent can change the tabs or destroy
// the control before this returns, so callers must check again what they go on to use.
LRESULT TabStrip::NotifySimple(UINT code) {
    NMHDR header;
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    header.code = code;
    return SendMessageW(m_notify, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

bool TabStrip::ChangeSelection(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()) || index == m_selected) {
        return false;
    }
    if (NotifySimple(TCN_SELCHANGING) != 0 || m_destroyed) {
        return false;
    }
    if (index >= static_cast<int>(m_items.size())) {
        return false;  // the parent took tabs away while it answered
    }
    // The new state is stored before TCN_SELCHANGE goes out, so a parent that asks for
    // TCM_GETCURSEL in its handler gets the new tab. Nothing is read from the object after that
    // notification.
    m_selected = index;
    m_focus = index;
    ScrollIntoView(index);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    NotifySimple(TCN_SELCHANGE);
    return true;
}

void TabStrip::MoveFocus(int delta, bool wrap) {
    int count = static_cast<int>(m_items.size());
    if (!count) {
        return;
    }
    // Without a focused tab the move starts from the selected one, or from the first when there is
    // none.
    int from = m_focus >= 0 ? m_focus : std::max(m_selected, 0);
    // The second addition of count keeps a backward step from going negative: with 4 tabs, from 0
    // by -1 gives (-1 + 4) % 4 = 3. Without wrapping the target stops at either end.
    int to =
        wrap ? ((from + delta) % count + count) % count : std::clamp(from + delta, 0, count - 1);
    // A move that goes nowhere ends here, but if no tab had the focus it continues, so that the
    // target can gain it.
    if (to == from && m_focus >= 0) {
        return;
    }
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    if (style & TCS_BUTTONS) {
        m_focus = to;
        ScrollIntoView(to);
        InvalidateRect(m_hwnd, nullptr, TRUE);
    } else {
        ChangeSelection(to);
    }
}

LRESULT TabStrip::OnButtonDown(POINT pt) {
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER)) {
        SetFocus(m_hwnd);
    }
    m_pressed = true;
    EnsureLayout();
    UINT flags = 0;
    int index = HitIndex(pt, &flags);
    // Pressing the tab that is already selected asks the parent nothing; it still gets NM_CLICK on
    // release.
    if (index >= 0 && index != m_selected) {
        ChangeSelection(index);
    }
    return 0;
}

LRESULT TabStrip::OnButtonUp(bool left) {
    if (left) {
        // A release counts as a click only after a press seen by this strip, so a button pressed
        // elsewhere and released here is ignored.
        if (!m_pressed) {
            return 0;
        }
        m_pressed = false;
        return NotifySimple(NM_CLICK);
    }
    return NotifySimple(NM_RCLICK);
}

LRESULT TabStrip::OnMouseMove(POINT pt) {
    EnsureLayout();
    UINT flags = 0;
    SetHot(HitIndex(pt, &flags));
    return 0;
}

void TabStrip::SetHot(int index) {
    if (index == m_hot) {
        return;
    }
    m_hot = index;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    // One timer serves however many tabs the pointer crosses. If SetTimer fails the flag stays
    // false, and the next change to a hot tab tries again.
    if (index >= 0 && !m_hot_timer) {
        m_hot_timer = SetTimer(m_hwnd, kHotTimer, kHotTimerMs, nullptr) != 0;
    }
}

LRESULT TabStrip::OnTimer(UINT_PTR id) {
    if (id != kHotTimer) {
        return 0;
    }
    POINT screen{};
    GetCursorPos(&screen);
    POINT pt = screen;
    ScreenToClient(m_hwnd, &pt);
    RECT client = Client();
    // The client rectangle alone is not enough: another window, including the strip's own arrows,
    // may lie over it under the pointer.
    if (!PtInRect(&client, pt) || WindowFromPoint(screen) != m_hwnd) {
        SetHot(-1);
        KillTimer(m_hwnd, kHotTimer);
        m_hot_timer = false;
    }
    return 0;
}

LRESULT TabStrip::OnKeyDown(UINT vkey, LPARAM lp) {
    NMTCKEYDOWN key;
    key.hdr.hwndFrom = m_hwnd;
    key.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hwnd));
    key.hdr.code = TCN_KEYDOWN;
    key.wVKey = static_cast<WORD>(vkey);
    SendMessageW(m_notify, WM_NOTIFY, key.hdr.idFrom, reinterpret_cast<LPARAM>(&key));
    // The parent's answer to TCN_KEYDOWN is not used, but its handler may have destroyed the
    // control. The count and focus below are read afterwards because it may also have changed the
    // tabs.
    if (m_destroyed) {
        return 0;
    }
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int count = static_cast<int>(m_items.size());
    int focus = m_focus >= 0 ? m_focus : std::max(m_selected, 0);
    switch (vkey) {
        case VK_LEFT:
        case VK_UP:
            MoveFocus(-1, false);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveFocus(1, false);
            break;
        case VK_HOME:
            // Home and End are expressed as distances from the same starting tab that MoveFocus
            // works out: with 5 tabs and focus 1, End passes 5 - 1 - 1 = 3 and lands on 4.
            MoveFocus(-focus, false);
            break;
        case VK_END:
            MoveFocus(count - 1 - focus, false);
            break;
        case VK_TAB:
            if (ctrl) {
                MoveFocus(shift ? -1 : 1, true);
            }
            break;
        case VK_NEXT:
        case VK_PRIOR:
            if (ctrl) {
                MoveFocus(vkey == VK_NEXT ? 1 : -1, true);
            }
            break;
        case VK_SPACE:
        case VK_RETURN:
            if (GetWindowLongW(m_hwnd, GWL_STYLE) & TCS_BUTTONS) {
                // ChangeSelection turns down -1 and the tab already selected, so no check is
                // needed here.
                ChangeSelection(m_focus);
            }
            break;
        default:
            return DefWindowProcW(m_hwnd, WM_KEYDOWN, vkey, lp);
    }
    return 0;
}

}  // namespace controls::tabs

bool controls::RegisterTabControlClass() {
    WNDCLASSEXW existing;
    // Repeated calls succeed: a class that is already registered is left as it is.
    if (GetClassInfoExW(nullptr, WC_TABCONTROLW, &existing)) {
        return true;
    }
    WNDCLASSEXW wc;
    // CS_DBLCLKS makes the second of two quick presses arrive as WM_LBUTTONDBLCLK, which Dispatch
    // treats as another press.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = tabs::TabStrip::WindowProc;
    // Room for one pointer at offset 0, the slot that WM_NCDESTROY clears.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = gdi::LoadSystemCursor(IDC_ARROW);
    wc.lpszClassName = WC_TABCONTROLW;
    return RegisterClassExW(&wc) != 0;
}
