// The list view's mouse and keyboard: selection by click, Ctrl-click and Shift-click, the
// drag threshold and LVN_BEGINDRAG, clicks and double clicks, the context menu, the scroll
// bars, the arrow and page keys in each view's layout, and type-ahead.
//
// The press on an item does not wait in a modal loop as Windows' DragDetect does: the list
// captures the mouse and its state (see list_view_impl.h) decides on the following moves and
// the release. The outcome is the same: a move past the drag threshold with the button held
// begins a drag (and no click is reported), a release reports the click.
#include <algorithm>
#include <cstdlib>

#include "base/text.h"
#include "list_view_impl.h"
#include "win/user.h"

namespace controls::detail {
namespace {

// Characters typed within this time of each other make one prefix.
constexpr DWORD kTypeAheadMs = 1000;

bool KeyDown(int vkey) {
    return (GetKeyState(vkey) & 0x8000) != 0;
}

}  // namespace

UINT ListView::KeyFlags() const {
    UINT flags = 0;
    if (KeyDown(VK_MENU)) {
        flags |= LVKF_ALT;
    }
    if (KeyDown(VK_CONTROL)) {
        flags |= LVKF_CONTROL;
    }
    if (KeyDown(VK_SHIFT)) {
        flags |= LVKF_SHIFT;
    }
    return flags;
}

void ListView::OnButtonDown(bool right, WPARAM keys, POINT point) {
    if (GetFocus() != m_hwnd) {
        SetFocus(m_hwnd);
        if (Dead()) {
            return;
        }
    }
    EnsureLayout();
    LVHITTESTINFO hit;
    hit.pt = point;
    int item = HitTest(&hit, false, true);
    bool shift = keys & MK_SHIFT;
    bool control = keys & MK_CONTROL;
    bool multiple = !(m_style & LVS_SINGLESEL);
    m_mouse = MouseMode::kPressed;
    m_mouse_right = right;
    m_press_point = point;
    m_press_item = item;
    m_deferred_select = -1;
    SetCapture(m_hwnd);
    if (item < 0) {
        if (right || (!shift && !control)) {
            DeselectAll();
        }
        return;
    }
    bool selected = GetItemState(item, LVIS_SELECTED) != 0;
    if (right) {
        SetFocusItem(item);
        if (!Dead() && !shift && !control && !selected) {
            SelectOnly(item);
        }
    } else if (multiple && control && !shift) {
        ChangeItemState(item, selected ? LVIS_FOCUSED : (LVIS_SELECTED | LVIS_FOCUSED),
                        LVIS_SELECTED | LVIS_FOCUSED);
        if (!Dead()) {
            m_selection_mark = item;
        }
    } else if (multiple && shift) {
        SelectRange(item, control);
    } else if (selected && multiple) {
        // The others stay selected until the release, so that a drag takes them all along.
        SetFocusItem(item);
        m_deferred_select = item;
    } else {
        SelectOnly(item);
    }
}

void ListView::OnMouseMove(WPARAM keys, POINT point) {
    if (m_mouse != MouseMode::kPressed) {
        return;
    }
    WPARAM button = m_mouse_right ? MK_RBUTTON : MK_LBUTTON;
    if (!(keys & button)) {
        m_mouse = MouseMode::kIdle;  // the release went elsewhere
        ReleaseCapture();
        return;
    }
    if (std::abs(point.x - m_press_point.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(point.y - m_press_point.y) <= GetSystemMetrics(SM_CYDRAG)) {
        return;
    }
    int item = m_press_item;
    if (item < 0 || item >= Count()) {
        return;  // a press on empty space drags nothing
    }
    // The drag belongs to whoever handles LVN_BEGINDRAG now: the list lets the mouse go.
    bool right = m_mouse_right;
    POINT start = m_press_point;
    m_mouse = MouseMode::kIdle;
    m_deferred_select = -1;
    ReleaseCapture();
    NotifyListView(right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, item, 0, 0, 0, 0, start,
                   m_items[item].param);
}

void ListView::OnButtonUp(bool right, POINT point) {
    if (m_mouse != MouseMode::kPressed || m_mouse_right != right) {
        return;
    }
    int deferred = m_deferred_select;
    m_mouse = MouseMode::kIdle;
    m_deferred_select = -1;
    ReleaseCapture();
    LVHITTESTINFO hit;
    hit.pt = point;
    HitTest(&hit, true, true);
    if (!right) {
        if (deferred >= 0 && hit.iItem == deferred) {
            SelectOnly(deferred);
            if (Dead()) {
                return;
            }
        }
        NotifyActivate(NM_CLICK, hit, KeyFlags());
        return;
    }
    // A right click the parent does not take as handled becomes a context menu, sent to the
    // list itself and passed on to the parent by the default window procedure.
    if (NotifyActivate(NM_RCLICK, hit, KeyFlags()) || Dead()) {
        return;
    }
    POINT screen = point;
    ClientToScreen(m_hwnd, &screen);
    SendMessageW(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), PointToLParam(screen));
}

void ListView::OnButtonDoubleClick(bool right, WPARAM, POINT point) {
    LVHITTESTINFO hit;
    hit.pt = point;
    HitTest(&hit, true, true);
    NotifyActivate(right ? NM_RDBLCLK : NM_DBLCLK, hit, KeyFlags());
    if (!right && !Dead() && hit.iItem >= 0) {
        NotifyActivate(LVN_ITEMACTIVATE, hit, KeyFlags());
    }
}

void ListView::OnCaptureChanged() {
    m_mouse = MouseMode::kIdle;
    m_deferred_select = -1;
}

void ListView::OnSetFocus() {
    m_has_focus = true;
    NMHDR header;
    Notify(NM_SETFOCUS, &header);
    if (!Dead()) {
        InvalidateAll();
    }
}

void ListView::OnKillFocus() {
    m_has_focus = false;
    NMHDR header;
    Notify(NM_KILLFOCUS, &header);
    if (!Dead()) {
        InvalidateAll();
    }
}

// The arrows, Home, End and the page keys move the focus: alone they select the item they
// reach, with Shift the range from the selection mark, with Ctrl only the focus moves (and
// Ctrl+Space toggles the focused item's selection).
void ListView::KeySelect(int index, bool space) {
    if (index < 0 || index >= Count()) {
        return;
    }
    bool shift = KeyDown(VK_SHIFT);
    bool control = KeyDown(VK_CONTROL);
    if ((m_style & LVS_SINGLESEL) || (!shift && !control)) {
        SelectOnly(index);
    } else if (control) {
        if (space) {
            bool selected = GetItemState(index, LVIS_SELECTED) != 0;
            ChangeItemState(index, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            if (Dead()) {
                return;
            }
            if (!selected) {
                m_selection_mark = index;
            }
        }
        SetFocusItem(index);
    } else {
        SelectRange(index, false);
    }
    if (!Dead()) {
        EnsureVisible(index, false);
    }
}

LRESULT ListView::OnKeyDown(UINT vkey, LPARAM lp) {
    NMLVKEYDOWN key;
    key.wVKey = static_cast<WORD>(vkey);
    Notify(LVN_KEYDOWN, &key.hdr);
    if (Dead()) {
        return 0;
    }
    int count = Count();
    int focused = m_focused;
    int target = -1;
    switch (vkey) {
        case VK_SPACE:
            target = focused;
            break;
        case VK_RETURN:
            if (count > 0 && focused >= 0) {
                NMHDR header;
                Notify(NM_RETURN, &header);
                if (Dead()) {
                    return 0;
                }
                LVHITTESTINFO hit;
                hit.iItem = m_focused;
                NotifyActivate(LVN_ITEMACTIVATE, hit, KeyFlags());
            }
            return 0;
        case VK_HOME:
            target = count > 0 ? 0 : -1;
            break;
        case VK_END:
            target = count - 1;
            break;
        case VK_UP:
            target = Neighbour(focused, LVNI_ABOVE);
            break;
        case VK_DOWN:
            target = Neighbour(focused, LVNI_BELOW);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (m_view == View::kReport) {
                // Rows have nothing beside them: the columns scroll instead.
                int step = LineStep(false) * (vkey == VK_LEFT ? -1 : 1);
                ScrollTo(ScrollBar::kHorizontal, Pos(ScrollBar::kHorizontal) + step);
                return 0;
            }
            target = Neighbour(focused, vkey == VK_LEFT ? LVNI_TOLEFT : LVNI_TORIGHT);
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            if (count == 0) {
                return 0;
            }
            const Layout& layout = EnsureLayout();
            bool down = vkey == VK_NEXT;
            if (m_view == View::kReport) {
                // The first press goes to the page's edge, the next turns the page.
                int top = TopIndex();
                int rows = std::max(1, Page(ScrollBar::kVertical));
                if (down) {
                    target = focused == top + rows - 1 ? focused + rows - 1 : top + rows - 1;
                } else {
                    target = focused == top ? top - rows + 1 : top;
                }
            } else {
                int visible_lines =
                    m_view == View::kList
                        ? std::max(1, Page(ScrollBar::kHorizontal))
                        : std::max(1, static_cast<int>((layout.view.bottom - layout.view.top) /
                                                       std::max<LONG>(1, layout.cell.cy)));
                int page = std::max(1, layout.per_line * visible_lines);
                target = std::max(focused, 0) + (down ? page : -page);
            }
            target = std::clamp(target, 0, count - 1);
            break;
        }
        default:
            return DefWindowProcW(m_hwnd, WM_KEYDOWN, vkey, lp);
    }
    if (target >= 0 && (target != focused || vkey == VK_SPACE)) {
        KeySelect(target, vkey == VK_SPACE);
    }
    return 0;
}

int ListView::TypeAheadMatch(const std::u16string& prefix, int start, bool include_start) {
    int count = Count();
    int first = include_start ? start : start + 1;
    for (int step = 0; step < count; ++step) {
        int i = ((first + step) % count + count) % count;
        std::u16string text = ItemText(i, 0);
        if (Dead() || count != Count()) {
            return -1;
        }
        if (base::StartsWithNoCase(text, prefix)) {
            return i;
        }
    }
    return -1;
}

// Typing selects the next item whose text starts with what was typed (ignoring case).
// Characters within kTypeAheadMs of each other add to the prefix, which is then looked for
// from the focused item on; the same character typed again, when no item starts with the
// repeated prefix, steps to the next item starting with it.
void ListView::OnChar(WCHAR ch) {
    if (Count() == 0 || ch < 0x20) {
        return;
    }
    DWORD now = GetTickCount();
    if (now - m_typed_time >= kTypeAheadMs) {
        m_typed.clear();
    }
    if (m_typed.empty() && ch == u' ') {
        return;  // a space on its own is the selection key
    }
    m_typed_time = now;
    m_typed.push_back(ch);
    int start = std::max(m_focused, 0);
    bool longer = m_typed.size() > 1;
    int found = TypeAheadMatch(m_typed, m_focused < 0 ? 0 : start, longer || m_focused < 0);
    bool repeated = std::all_of(m_typed.begin(), m_typed.end(), [&](char16_t c) {
        return base::EqualsNoCase(std::u16string_view(&c, 1), std::u16string_view(&m_typed[0], 1));
    });
    if (found < 0 && longer && repeated && !Dead()) {
        found = TypeAheadMatch(std::u16string(1, m_typed[0]), start, false);
    }
    if (found >= 0 && !Dead()) {
        SelectOnly(found);
        if (!Dead()) {
            EnsureVisible(found, false);
        }
    }
}

}  // namespace controls::detail
