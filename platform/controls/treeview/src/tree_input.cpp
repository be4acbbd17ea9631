// Mouse and keyboard.
//
// A press on an item's icon or label (anywhere on the row with TVS_FULLROWSELECT) waits with
// the capture to see whether it becomes a click or a drag; every other press acts at once.
//
//   state      event                                     action                          next
//   idle       left down on a button                     NM_CLICK, toggle, focus         idle
//   idle       left down elsewhere, or on an item with   NM_CLICK, select the item       idle
//              TVS_DISABLEDRAGDROP                       (if any), focus
//   idle       left down on an item                      capture                         pressed
//   idle       right down                                capture                         pressed
//   pressed    move beyond SM_CXDRAG / SM_CYDRAG         release, TVN_BEGINDRAGW or      idle
//                                                        TVN_BEGINRDRAGW (on an item)
//   pressed    left up                                   release, NM_CLICK, select,      idle
//                                                        focus
//   pressed    right up                                  release, focus, NM_RCLICK,      idle
//                                                        then WM_CONTEXTMENU unless the
//                                                        parent answered non-zero
//   pressed    capture lost                              nothing                         idle
//   any        left double click                         NM_DBLCLK, then unless answered idle
//                                                        non-zero a toggle on a button,
//                                                        icon or label
//
// The button up of a press is swallowed, so no second WM_CONTEXTMENU comes from the default
// window procedure. The hot item of TVS_TRACKSELECT is cleared by a 100 ms timer once the
// pointer has left the window (there is no leave message to wait for).
//
// Keys: Up, Down, Home, End, Page Up, Page Down move the caret among the rows shown (with Ctrl
// they scroll instead); Left collapses or goes to the parent; Right expands or goes to the
// first child; Backspace goes to the parent; numeric-pad + and - (and the characters + and -)
// expand and collapse; * expands everything below; Enter sends NM_RETURN; other characters
// search the rows by label prefix (type-ahead, reset after a second without typing).

#include <algorithm>
#include <cstdlib>

#include "base/text.h"
#include "controls/common_notify.h"
#include "tree_control.h"

namespace controls::treeview {
namespace {

constexpr UINT_PTR kHotTimer = 1;
constexpr UINT kHotTimerMs = 100;
constexpr LONG kTypeAheadResetMs = 1000;

bool OnItemParts(UINT hit, DWORD style) {
    if (hit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) {
        return true;
    }
    bool full_row = (style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES);
    return full_row && (hit & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT));
}

}  // namespace

LRESULT TreeControl::OnButtonDown(bool left, POINT pt) {
    if (m_bars.Tracking()) {
        return 0;
    }
    m_press.reset();
    TreeItem* item = nullptr;
    UINT hit = HitTest(pt, &item);
    HTREEITEM handle = m_items.HandleOf(item);
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    bool on_item = item && OnItemParts(hit, style);
    if (left && !(on_item && !(style & TVS_DISABLEDRAGDROP))) {
        if (NotifySimple(NM_CLICK) == 0 && !m_destroyed) {
            if (item && (hit & TVHT_ONITEMBUTTON)) {
                Expand(handle, TVE_TOGGLE, ExpandCause::kUser);
            } else if (on_item) {
                HTREEITEM previous = m_items.HandleOf(m_selected);
                if (SelectCaret(handle, TVC_BYMOUSE) && !m_destroyed &&
                    (style & TVS_SINGLEEXPAND)) {
                    SingleExpand(previous, handle);
                }
            }
        }
        if (!m_destroyed) {
            SetFocus(m_hwnd);
        }
        return 0;
    }
    m_press = Press{left, pt, on_item || !left ? handle : nullptr, hit};
    SetCapture(m_hwnd);
    return 0;
}

LRESULT TreeControl::OnButtonUp(bool left, POINT pt) {
    if (left && m_bars.OnButtonUp(m_hwnd, pt)) {
        return 0;
    }
    if (!m_press || m_press->left != left) {
        return 0;
    }
    Press press = *m_press;
    m_press.reset();
    if (GetCapture() == m_hwnd) {
        ReleaseCapture();
    }
    if (left) {
        auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
        if (NotifySimple(NM_CLICK) == 0 && !m_destroyed && m_items.FromHandle(press.item)) {
            HTREEITEM previous = m_items.HandleOf(m_selected);
            if (SelectCaret(press.item, TVC_BYMOUSE) && !m_destroyed &&
                (style & TVS_SINGLEEXPAND)) {
                SingleExpand(previous, press.item);
            }
        }
        if (!m_destroyed) {
            SetFocus(m_hwnd);
        }
        return 0;
    }
    SetFocus(m_hwnd);
    if (!m_destroyed && NotifySimple(NM_RCLICK) == 0 && !m_destroyed) {
        POINT screen = pt;
        ClientToScreen(m_hwnd, &screen);
        SendMessageW(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd),
                     PointToLParam(screen));
    }
    return 0;
}

void TreeControl::SingleExpand(HTREEITEM previous, HTREEITEM current) {
    LRESULT answer = NotifyTree(TVN_SINGLEEXPAND, TVC_BYMOUSE, m_items.FromHandle(previous),
                                m_items.FromHandle(current));
    constexpr LRESULT kSkipOld = 1;
    constexpr LRESULT kSkipNew = 2;
    TreeItem* old_item = m_items.FromHandle(previous);
    TreeItem* new_item = m_items.FromHandle(current);
    if (m_destroyed || !new_item) {
        return;
    }
    if (old_item && old_item != new_item && !(answer & kSkipOld) &&
        !TreeItems::IsAncestor(old_item, new_item)) {
        CollapseItem(previous, false, ExpandCause::kUser);
    }
    if (!(answer & kSkipNew) && !m_destroyed) {
        Expand(current, old_item == new_item ? TVE_TOGGLE : TVE_EXPAND, ExpandCause::kUser);
    }
}

LRESULT TreeControl::OnDoubleClick(bool left, POINT pt) {
    if (!left) {
        NotifySimple(NM_RDBLCLK);
        return 0;
    }
    TreeItem* item = nullptr;
    UINT hit = HitTest(pt, &item);
    HTREEITEM handle = m_items.HandleOf(item);
    if (NotifySimple(NM_DBLCLK) != 0 || m_destroyed) {
        return 0;
    }
    if (handle && (hit & (TVHT_ONITEMBUTTON | TVHT_ONITEMICON | TVHT_ONITEMLABEL))) {
        Expand(handle, TVE_TOGGLE, ExpandCause::kUser);
    }
    return 0;
}

LRESULT TreeControl::OnMouseMove(POINT pt) {
    if (m_bars.OnMouseMove(m_hwnd, pt)) {
        return 0;
    }
    if (m_press) {
        int dx = std::abs(pt.x - m_press->at.x);
        int dy = std::abs(pt.y - m_press->at.y);
        if (dx <= GetSystemMetrics(SM_CXDRAG) && dy <= GetSystemMetrics(SM_CYDRAG)) {
            return 0;
        }
        Press press = *m_press;
        m_press.reset();
        if (GetCapture() == m_hwnd) {
            ReleaseCapture();
        }
        auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
        TreeItem* item = m_items.FromHandle(press.item);
        if (item && !(style & TVS_DISABLEDRAGDROP)) {
            NotifyTree(press.left ? TVN_BEGINDRAGW : TVN_BEGINRDRAGW, 0, nullptr, item, press.at);
        }
        return 0;
    }
    auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
    if (style & TVS_TRACKSELECT) {
        TreeItem* item = nullptr;
        UINT hit = HitTest(pt, &item);
        SetHot(item && OnItemParts(hit, style) ? item : nullptr);
    }
    return 0;
}

LRESULT TreeControl::OnCaptureChanged() {
    m_bars.CancelTracking(m_hwnd);
    m_press.reset();
    return 0;
}

void TreeControl::SetHot(TreeItem* item) {
    if (item == m_hot) {
        return;
    }
    if (m_hot) {
        InvalidateItem(m_hot);
    }
    m_hot = item;
    if (item) {
        InvalidateItem(item);
        if (!m_hot_timer) {
            m_hot_timer = SetTimer(m_hwnd, kHotTimer, kHotTimerMs, nullptr) != 0;
        }
    }
}

LRESULT TreeControl::OnTimer(UINT_PTR id) {
    if (id != kHotTimer) {
        return 0;
    }
    POINT screen{};
    GetCursorPos(&screen);
    POINT pt = screen;
    ScreenToClient(m_hwnd, &pt);
    RECT client = Client();
    if (!PtInRect(&client, pt) || WindowFromPoint(screen) != m_hwnd) {
        SetHot(nullptr);
        KillTimer(m_hwnd, kHotTimer);
        m_hot_timer = false;
    }
    return 0;
}

LRESULT TreeControl::OnFocus(bool gained) {
    InvalidateItem(m_selected);
    NotifySimple(gained ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

void TreeControl::SelectByKeyboard(TreeItem* item) {
    if (item) {
        SelectCaret(m_items.HandleOf(item), TVC_BYKEYBOARD);
    }
}

LRESULT TreeControl::OnKeyDown(UINT vkey, LPARAM lp) {
    NMTVKEYDOWN key;
    key.wVKey = static_cast<WORD>(vkey);
    LRESULT exclude = Notify(key.hdr, TVN_KEYDOWN);
    if (m_destroyed) {
        return 0;
    }
    m_swallow_char = exclude != 0 || vkey == VK_ADD || vkey == VK_SUBTRACT || vkey == VK_MULTIPLY;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    EnsureLayout();
    TreeItem* caret = m_selected;
    HTREEITEM caret_handle = m_items.HandleOf(caret);
    int rows = static_cast<int>(m_rows.size());
    TreeItem* first = rows ? m_rows.front() : nullptr;
    int page = std::max(FullRows() - 1, 1);
    switch (vkey) {
        case VK_UP:
            if (ctrl) {
                ScrollToRow(TopRow() - 1);
            } else {
                SelectByKeyboard(caret ? TreeItems::PrevShown(caret, m_items.Root()) : first);
            }
            break;
        case VK_DOWN:
            if (ctrl) {
                ScrollToRow(TopRow() + 1);
            } else {
                SelectByKeyboard(caret ? TreeItems::NextShown(caret) : first);
            }
            break;
        case VK_HOME:
            if (ctrl) {
                ScrollToRow(0);
            } else {
                SelectByKeyboard(first);
            }
            break;
        case VK_END:
            if (ctrl) {
                ScrollToRow(rows);
            } else {
                SelectByKeyboard(rows ? m_rows.back() : nullptr);
            }
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            int step = vkey == VK_PRIOR ? -page : page;
            if (ctrl) {
                ScrollToRow(TopRow() + step);
            } else if (rows) {
                int row = caret && RowOf(caret) >= 0 ? RowOf(caret) : 0;
                SelectByKeyboard(m_rows[std::clamp(row + step, 0, rows - 1)]);
            }
            break;
        }
        case VK_LEFT:
            if (ctrl) {
                ScrollToX(m_scroll_x - m_indent);
            } else if (caret) {
                if ((caret->state & TVIS_EXPANDED) && caret->first_child) {
                    Expand(caret_handle, TVE_COLLAPSE, ExpandCause::kUser);
                } else if (caret->parent != m_items.Root()) {
                    SelectByKeyboard(caret->parent);
                }
            }
            break;
        case VK_RIGHT:
            if (ctrl) {
                ScrollToX(m_scroll_x + m_indent);
            } else if (caret && HasChildren(caret) && (caret = m_items.FromHandle(caret_handle))) {
                if (!(caret->state & TVIS_EXPANDED)) {
                    Expand(caret_handle, TVE_EXPAND, ExpandCause::kUser);
                } else if (caret->first_child) {
                    SelectByKeyboard(caret->first_child);
                }
            }
            break;
        case VK_BACK:
            if (caret && caret->parent != m_items.Root()) {
                SelectByKeyboard(caret->parent);
            }
            break;
        case VK_ADD:
            if (caret) {
                Expand(caret_handle, TVE_EXPAND, ExpandCause::kUser);
            }
            break;
        case VK_SUBTRACT:
            if (caret) {
                Expand(caret_handle, TVE_COLLAPSE, ExpandCause::kUser);
            }
            break;
        case VK_MULTIPLY:
            if (caret) {
                ExpandAllBelow(caret_handle);
            }
            break;
        case VK_RETURN:
            NotifySimple(NM_RETURN);
            break;
        default:
            return DefWindowProcW(m_hwnd, WM_KEYDOWN, vkey, lp);
    }
    return 0;
}

LRESULT TreeControl::OnChar(WCHAR ch) {
    if (m_swallow_char) {
        m_swallow_char = false;
        return 0;
    }
    HTREEITEM caret = m_items.HandleOf(m_selected);
    switch (ch) {
        case u'+':
            if (caret) {
                Expand(caret, TVE_EXPAND, ExpandCause::kUser);
            }
            return 0;
        case u'-':
            if (caret) {
                Expand(caret, TVE_COLLAPSE, ExpandCause::kUser);
            }
            return 0;
        case u'*':
            if (caret) {
                ExpandAllBelow(caret);
            }
            return 0;
        default:
            break;
    }
    if (ch >= 0x20) {
        TypeAhead(ch);
    }
    return 0;
}

void TreeControl::TypeAhead(WCHAR ch) {
    LONG now = GetMessageTime();
    if (m_search.empty() || now - m_search_time > kTypeAheadResetMs) {
        m_search.clear();
    }
    m_search_time = now;
    m_search.push_back(ch);
    EnsureLayout();
    int rows = static_cast<int>(m_rows.size());
    if (!rows) {
        return;
    }
    // The same letter again steps to the next label that starts with it; a longer prefix
    // keeps the current item while it still matches.
    bool repeated = m_search.find_first_not_of(m_search.front()) == std::u16string::npos;
    std::u16string prefix = repeated ? m_search.substr(0, 1) : m_search;
    int caret = m_selected ? RowOf(m_selected) : -1;
    int start = (repeated || caret < 0) ? caret + 1 : caret;
    std::vector<HTREEITEM> order;
    order.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        order.push_back(m_items.HandleOf(m_rows[(start + i + rows) % rows]));
    }
    for (HTREEITEM handle : order) {
        TreeItem* item = m_items.FromHandle(handle);
        if (!item) {
            continue;
        }
        std::u16string text = TextOf(item);
        if (m_destroyed) {
            return;
        }
        if (text.size() >= prefix.size() &&
            base::EqualsNoCase(std::u16string_view(text).substr(0, prefix.size()), prefix)) {
            if (TreeItem* still = m_items.FromHandle(handle)) {
                SelectByKeyboard(still);
            }
            return;
        }
    }
}

}  // namespace controls::treeview
