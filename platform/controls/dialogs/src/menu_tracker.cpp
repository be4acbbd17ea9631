// Tracking a popup menu: the levels that are open, the mouse and keyboard, the notifications
// to the owner and the modal loop.
//
// The root popup holds the mouse capture for the whole tracking, so every mouse message
// comes to it; the tracker finds the level under the pointer from the message's screen
// position. Key messages go to the focus window as usual and the loop takes them before they
// are dispatched.
//
// Interaction states of one level (`hot` is the highlighted item, -1 none):
//   pointer over item i          -> hot = i; a popup item opens its submenu, deeper levels close
//   pointer over no menu         -> the deepest level drops its highlight unless it is the
//                                   item whose submenu is open
//   button down outside          -> dismissed (the click goes no further)
//   button up over an item       -> chosen when it is enabled and no popup (right button only
//                                   with TPM_RIGHTBUTTON)
//   Down/Up, Home/End            -> next/previous enabled item of the deepest level, wrapping
//   Right or Enter on a popup    -> its submenu opens with its first item highlighted
//   Left or Escape               -> the deepest submenu closes; Escape at the top dismisses
//   Enter on an item, mnemonic   -> chosen (several items with the letter: the next one is
//                                   highlighted)

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "controls/dialog.h"
#include "controls/menu_track.h"
#include "menu_popup.h"
#include "modal_session.h"
#include "win/focus.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/input.h"
#include "win/keys.h"
#include "win/message_queue.h"
#include "win/rect.h"
#include "win/surface_dc.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// Runs popup menu tracking as a nested message loop. The Win32 entry points check their arguments
// and build a tracker on the stack; its Track() opens the root level, takes the capture and pumps
// messages until a done flag is set. Mouse and key handlers change the stack of open levels and
// end tracking by recording a command, where 0 stands for a dismissal. The owner hears of progress
// through synchronous messages, so its handlers can end the menu in the middle of a step, and the
// code tests the done flag again after such calls.
constexpr int kSubmenuOverlap = 3;

class MenuTracker;

// Trackers now alive, in order of construction, so the innermost menu is at the back. EndMenu()
// and OpenMenuPopups() act on that one, and TrackPopupMenuEx() uses a non-empty list to refuse a
// second menu without TPM_RECURSE.
std::vector<MenuTracker*>& Trackers() {
    static std::vector<MenuTracker*> trackers;
    return trackers;
}

bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Returns the character after the first single '&', or 0 when there is none. A doubled "&&" is a
// literal ampersand and is skipped as a pair: in "A && &B" the first two are passed over and 'B'
// is returned. The bound i + 1 < size() ignores a trailing '&' and also covers empty text.
WCHAR MnemonicOf(const std::u16string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1];
            }
            ++i;
        }
    }
    return 0;
}

bool Selectable(const MenuItemView& view) {
    return !view.IsSeparator() && view.IsEnabled();
}

// One tracking session, from the constructor to the end of Track(). It is also the ModalSource
// that the ModalSession in Track() works with, which is how the session reaches the open popups
// and StepTowardsMenuItem().
class MenuTracker : public ModalSource {
public:
    MenuTracker(HMENU menu, UINT flags, HWND owner) : m_root(menu), m_flags(flags), m_owner(owner) {
        NONCLIENTMETRICSW metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        m_fonts.normal = CreateFontIndirectW(&metrics.lfMenuFont);
        LOGFONTW bold = metrics.lfMenuFont;
        bold.lfWeight = FW_BOLD;
        m_fonts.bold = CreateFontIndirectW(&bold);
        // Registered before Track() sends its first notification, so an EndMenu() from the owner's
        // WM_ENTERMENULOOP or WM_INITMENU handler already finds this tracker.
        Trackers().push_back(this);
    }

    ~MenuTracker() override {
        // The popups were built with m_fonts, so they go before the fonts are deleted.
        m_levels.clear();
        DeleteObject(m_fonts.normal);
        DeleteObject(m_fonts.bold);
        auto& trackers = Trackers();
        trackers.erase(std::remove(trackers.begin(), trackers.end(), this), trackers.end());
    }

    BOOL Track(int x, int y, const TPMPARAMS* params);
    void Dismiss() { Finish(0); }

    // ModalSource
    HWND Window() const override { return m_levels.empty() ? nullptr : m_levels[0]->window(); }
    HWND Owner() const override { return m_owner; }
    HMENU Menu() const override { return m_root; }
    // Deepest popup first, the reverse of m_levels.
    std::vector<HWND> OpenPopups() const override {
        std::vector<HWND> popups;
        for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it) {
            popups.push_back((*it)->window());
        }
        return popups;
    }
    StepResult StepTowardsMenuItem(const ItemMatcher& matcher) override;

private:
    bool Notifies() const { return !(m_flags & TPM_NONOTIFY); }
    void Notify(UINT msg, WPARAM wp, LPARAM lp) const {
        if (Notifies()) {
            SendMessageW(m_owner, msg, wp, lp);
        }
    }
    // The first end counts: the capture released afterwards must not undo a choice.
    void Finish(UINT command) {
        // Example: Choose() finishes with 42, then the loss of the capture leads to Dismiss(),
        // that is Finish(0). The second call finds m_done set and the command stays 42.
        if (!m_done) {
            m_command = command;
            m_done = true;
        }
    }

    bool OpenLevel(HMENU menu, int parent_item, POINT anchor, const TPMPARAMS* params);
    POINT PlaceRoot(SIZE size, POINT at, const TPMPARAMS* params) const;
    POINT PlaceSubmenu(SIZE size, const MenuPopup& parent, int item) const;
    void CloseLevelsAbove(std::size_t keep);
    void OpenSubmenu(std::size_t level, int item, bool highlight_first);

    void Highlight(std::size_t level, int item, bool by_mouse);
    void Choose(std::size_t level, int item);

    void OnMouse(const MSG& msg);
    bool OnKey(UINT vkey);
    void OnChar(WCHAR ch);
    void MoveHighlight(int direction, bool from_end);

    void RunLoop(ModalSession& session);
    void CloseAll();

    HMENU m_root;
    UINT m_flags;
    HWND m_owner;
    MenuFonts m_fonts;
    // Element 0 is the root popup and each later one is the submenu of the one before. The
    // elements are held by pointer, so a MenuPopup reference stays valid while deeper levels are
    // pushed or popped; methods such as Highlight() rely on that.
    std::vector<std::unique_ptr<MenuPopup>> m_levels;
    bool m_done = false;
    // Identifier of the chosen item; 0 until a choice is made and also after a dismissal.
    UINT m_command = 0;
};

POINT MenuTracker::PlaceRoot(SIZE size, POINT at, const TPMPARAMS* params) const {
    RECT work = gdi::GetWorkArea();
    int left = at.x;
    int top = at.y;
    if (m_flags & TPM_CENTERALIGN) {
        left = at.x - size.cx / 2;
    } else if (m_flags & TPM_RIGHTALIGN) {
        left = at.x - size.cx;
    }
    if (m_flags & TPM_VCENTERALIGN) {
        top = at.y - size.cy / 2;
    } else if (m_flags & TPM_BOTTOMALIGN) {
        top = at.y - size.cy;
    }
    // A menu that would leave the work area opens on the other side of the point.
    if (left + size.cx > work.right && !(m_flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN))) {
        left = at.x - size.cx;
    }
    if (left < work.left && (m_flags & TPM_RIGHTALIGN)) {
        left = at.x;
    }
    if (top + size.cy > work.bottom && !(m_flags & (TPM_VCENTERALIGN | TPM_BOTTOMALIGN))) {
        top = at.y - size.cy;
    }
    if (top < work.top && (m_flags & TPM_BOTTOMALIGN)) {
        top = at.y;
    }
    auto clamp_x = [&] {
        // The inner min pulls the menu back from the right edge and the outer max is applied last.
        // A menu wider than the work area therefore starts at work.left and runs over on the
        // right; clamp_y does the same with the top edge.
        left = std::max<int>(work.left, std::min<int>(left, work.right - size.cx));
    };
    auto clamp_y = [&] {
        top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.cy));
    };
    clamp_x();
    clamp_y();
    // The exclusion is applied after clamping, because clamping can push the menu onto the
    // excluded rectangle. A params block with too small a cbSize is ignored.
    if (params && params->cbSize >= sizeof(TPMPARAMS)) {
        const RECT& ex = params->rcExclude;
        RECT menu{left, top, left + size.cx, top + size.cy};
        if (Intersects(menu, ex)) {
            if (m_flags & TPM_VERTICAL) {
                // TPM_VERTICAL moves the menu below the excluded rectangle, or above it when there
                // is no room. Example: ex from 500 to 520, height 300, work.bottom = 800: 520 +
                // 300 = 820 does not fit, so top = 500 - 300 = 200. Without the flag the same
                // choice is made between right and left.
                top = ex.bottom + size.cy <= work.bottom ? ex.bottom : ex.top - size.cy;
                clamp_x();
            } else {
                left = ex.right + size.cx <= work.right ? ex.right : ex.left - size.cx;
                clamp_y();
            }
        }
    }
    return POINT{left, top};
}

POINT MenuTracker::PlaceSubmenu(SIZE size, const MenuPopup& parent, int item) const {
    RECT work = gdi::GetWorkArea();
    RECT parent_rect;
    GetWindowRect(parent.window(), &parent_rect);
    RECT item_rect = parent.ItemRectOnScreen(item);
    int left = parent_rect.right - kSubmenuOverlap;
    // Falls back to the parent's left side, with the same overlap. Example: parent from 300 to
    // 500, width 200, work.right = 600: 497 + 200 = 697 is too far, so left = 300 - 200 + 3 = 103
    // and the submenu ends at 303, 3 pixels inside the parent.
    if (left + size.cx > work.right) {
        left = parent_rect.left - size.cx + kSubmenuOverlap;
    }
    int top = item_rect.top - (item_rect.top - parent_rect.top > 0 ? 4 : 0);
    left = std::max<int>(work.left, std::min<int>(left, work.right - size.cx));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.cy));
    return POINT{left, top};
}

bool MenuTracker::OpenLevel(HMENU menu, int parent_item, POINT anchor, const TPMPARAMS* params) {
    // Sent before the menu is read, so that the owner can fill or change it in its handler. A
    // parent_item of -1, used for the root, is reported as position 0.
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
           MAKELPARAM(static_cast<WORD>(std::max(parent_item, 0)), FALSE));
    // The handler of the message above may have called EndMenu() or destroyed the menu, so both
    // are checked before a popup is built from it.
    if (m_done || !IsMenu(menu)) {
        return false;
    }
    // The callback holds a bare this, so a popup must not outlive its tracker; m_levels owns those
    // that were shown.
    auto popup = std::make_unique<MenuPopup>(menu, m_fonts, parent_item, [this] { Dismiss(); });
    if (popup->layout().items.empty()) {
        Notify(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        return false;
    }
    // An empty m_levels marks the root, placed from the caller's point. For a submenu the anchor
    // and params are unused, and the position comes from the parent item in the deepest open
    // level.
    POINT place = m_levels.empty() ? PlaceRoot(popup->size(), anchor, params)
                                   : PlaceSubmenu(popup->size(), *m_levels.back(), parent_item);
    HWND owner = GetAncestor(m_owner, GA_ROOT);
    if (!popup->Show(owner, place)) {
        return false;
    }
    m_levels.push_back(std::move(popup));
    return true;
}

void MenuTracker::CloseLevelsAbove(std::size_t keep) {
    while (m_levels.size() > keep) {
        // The handle is saved first because the popup that holds it is destroyed on the next line.
        // The owner is told after the window has gone.
        HMENU menu = m_levels.back()->menu();
        m_levels.pop_back();
        Notify(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
}

void MenuTracker::OpenSubmenu(std::size_t level, int item, bool highlight_first) {
    const MenuItemView& view = m_levels[level]->layout().items[static_cast<std::size_t>(item)].view;
    if (!view.is_popup || !view.IsEnabled()) {
        return;
    }
    HMENU submenu = GetSubMenu(m_levels[level]->menu(), item);
    if (!submenu) {
        return;
    }
    // The wanted submenu is already open. Returning here keeps repeated mouse moves over its
    // parent item from closing and reopening it; a keyboard request still moves the highlight to
    // its first selectable item.
    if (m_levels.size() > level + 1 && m_levels[level + 1]->menu() == submenu) {
        if (highlight_first) {
            MoveHighlight(+1, true);
        }
        return;
    }
    CloseLevelsAbove(level + 1);
    // On success the new submenu is the last level, which is the one MoveHighlight() works on.
    if (OpenLevel(submenu, item, POINT{}, nullptr) && highlight_first) {
        MoveHighlight(+1, true);
    }
}

void MenuTracker::Highlight(std::size_t level, int item, bool by_mouse) {
    MenuPopup& popup = *m_levels[level];
    bool keeps_submenu = m_levels.size() > level + 1 && m_levels[level + 1]->parent_item() == item;
    // The item's own submenu survives, but anything deeper closes. Example: levels 0, 1 and 2 are
    // open and level 1 belongs to this item of level 0: keep is 2, so level 2 goes. For another
    // item keep is 1 and both go.
    CloseLevelsAbove(keeps_submenu ? level + 2 : level + 1);
    // WM_MENUSELECT goes out when the highlight changes, not on each mouse move within the same
    // item.
    if (popup.hot() != item && item >= 0) {
        popup.SetHot(item);
        const MenuItemView& view = popup.layout().items[static_cast<std::size_t>(item)].view;
        UINT flags = MF_HILITE | (view.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                     (view.is_popup ? MF_POPUP : 0) | (by_mouse ? MF_MOUSESELECT : 0) |
                     (view.IsSeparator() ? MF_SEPARATOR : 0);
        // WM_MENUSELECT identifies a popup item by its position and a plain item by its command
        // identifier; MF_POPUP in the flags tells the owner which one it got.
        UINT id = view.is_popup ? static_cast<UINT>(item) : view.id;
        Notify(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)),
               reinterpret_cast<LPARAM>(popup.menu()));
    } else if (item < 0) {
        popup.SetHot(-1);
    }
    // The mouse opens submenus by hovering, while keyboard highlighting leaves them shut until
    // Right, Enter or a mnemonic. The m_done test covers an owner that ended the menu from the
    // WM_MENUSELECT handler.
    if (by_mouse && item >= 0 && !m_done) {
        OpenSubmenu(level, item, false);
    }
}

// A popup item opens instead of ending the tracking. A disabled item or a separator does nothing,
// so the menu stays open.
void MenuTracker::Choose(std::size_t level, int item) {
    const MenuItemView& view = m_levels[level]->layout().items[static_cast<std::size_t>(item)].view;
    if (view.is_popup) {
        OpenSubmenu(level, item, true);
    } else if (Selectable(view)) {
        Finish(view.id);
    }
}

void MenuTracker::MoveHighlight(int direction, bool from_end) {
    std::size_t level = m_levels.size() - 1;
    MenuPopup& popup = *m_levels[level];
    const auto& items = popup.layout().items;
    int n = static_cast<int>(items.size());
    // With from_end, or with no highlight, the start lies just outside the list, so the first step
    // lands on item 0 going down or n - 1 going up.
    int at = from_end ? (direction > 0 ? -1 : n) : popup.hot();
    if (at < 0 && !from_end) {
        at = direction > 0 ? -1 : n;
    }
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second % keeps the index non-negative, since % of a negative number
        // is negative or zero in C++. With n = 5, going up from item 0 gives (-1 % 5 + 5) % 5 = 4.
        // After n steps without a selectable item the highlight is left as it was.
        int next = ((at + direction * step) % n + n) % n;
        if (Selectable(items[static_cast<std::size_t>(next)].view)) {
            Highlight(level, next, false);
            return;
        }
    }
}

void MenuTracker::OnMouse(const MSG& msg) {
    POINT screen = msg.pt;
    int level = -1;
    int item = -1;
    // Searched from the deepest level because a submenu overlaps its parent, and a point in the
    // shared strip belongs to the submenu.
    for (int i = static_cast<int>(m_levels.size()) - 1; i >= 0; --i) {
        if (m_levels[static_cast<std::size_t>(i)]->ContainsScreen(screen)) {
            level = i;
            item = m_levels[static_cast<std::size_t>(i)]->ItemAtScreen(screen);
            break;
        }
    }
    bool right = msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONUP ||
                 msg.message == WM_RBUTTONDBLCLK;
    // Left and middle buttons pass this test; the right one needs TPM_RIGHTBUTTON. A press outside
    // the menus dismisses whichever button it was, as that branch does not look at this flag.
    bool counts = !right || (m_flags & TPM_RIGHTBUTTON);
    switch (msg.message) {
        case WM_MOUSEMOVE:
            if (level >= 0) {
                // Separators and the border highlight nothing.
                if (item >= 0 && !m_levels[static_cast<std::size_t>(level)]
                                      ->layout()
                                      .items[static_cast<std::size_t>(item)]
                                      .view.IsSeparator()) {
                    Highlight(static_cast<std::size_t>(level), item, true);
                }
            } else {
                MenuPopup& deepest = *m_levels.back();
                deepest.SetHot(-1);
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            if (level < 0) {
                Dismiss();
            } else if (item >= 0 && counts) {
                Highlight(static_cast<std::size_t>(level), item, true);
            }
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // A release outside the menus is ignored, so letting go of the button whose press
            // opened the menu does not dismiss it.
            if (level >= 0 && item >= 0 && counts) {
                const MenuItemView& view = m_levels[static_cast<std::size_t>(level)]
                                               ->layout()
                                               .items[static_cast<std::size_t>(item)]
                                               .view;
                if (!view.is_popup) {
                    Choose(static_cast<std::size_t>(level), item);
                }
            }
            break;
        default:
            break;
    }
}

// Returns true when the key is used up. RunLoop() then skips TranslateMessage(), so Enter or
// Escape produces no WM_CHAR that would reach OnChar() and beep. At least one level must be open,
// which holds throughout the loop.
bool MenuTracker::OnKey(UINT vkey) {
    std::size_t level = m_levels.size() - 1;
    MenuPopup& popup = *m_levels[level];
    switch (vkey) {
        case VK_DOWN:
            MoveHighlight(+1, false);
            return true;
        case VK_UP:
            MoveHighlight(-1, false);
            return true;
        case VK_HOME:
            MoveHighlight(+1, true);
            return true;
        case VK_END:
            MoveHighlight(-1, true);
            return true;
        case VK_RIGHT:
            if (popup.hot() >= 0) {
                OpenSubmenu(level, popup.hot(), true);
            }
            return true;
        case VK_LEFT:
            if (level > 0) {
                // Passing level as the count to keep removes just the deepest popup; its parent
                // keeps the highlight it had.
                CloseLevelsAbove(level);
            }
            return true;
        case VK_ESCAPE:
            if (level > 0) {
                CloseLevelsAbove(level);
            } else {
                Dismiss();
            }
            return true;
        case VK_RETURN:
            if (popup.hot() >= 0) {
                Choose(level, popup.hot());
            }
            return true;
        case VK_MENU:
        case VK_F10:
            Dismiss();
            return true;
        default:
            return false;
    }
}

void MenuTracker::OnChar(WCHAR ch) {
    std::size_t level = m_levels.size() - 1;
    MenuPopup& popup = *m_levels[level];
    const auto& items = popup.layout().items;
    std::vector<int> matches;
    for (std::size_t i = 0; i < items.size(); ++i) {
        WCHAR key = MnemonicOf(items[i].view.text);
        // Disabled items are left out, so their letter beeps unless a selectable item shares it.
        if (key && Selectable(items[i].view) &&
            base::EqualsNoCase(std::u16string_view(&key, 1), std::u16string_view(&ch, 1))) {
            matches.push_back(static_cast<int>(i));
        }
    }
    if (matches.empty()) {
        MessageBeep(0);
        return;
    }
    if (matches.size() == 1) {
        Highlight(level, matches[0], false);
        Choose(level, matches[0]);
        return;
    }
    // Repeating the letter cycles through the matches. With matches at 1 and 4, a highlight on 1
    // goes to 4, and from 4 no later match exists, so it returns to 1. Nothing is chosen; Enter
    // does that.
    auto next =
        std::find_if(matches.begin(), matches.end(), [&popup](int i) { return i > popup.hot(); });
    Highlight(level, next == matches.end() ? matches.front() : *next, false);
}

MenuTracker::StepResult MenuTracker::StepTowardsMenuItem(const ItemMatcher& matcher) {
    // The path of positions from the root to the first matching item.
    std::vector<int> path;
    // Depth-first search with backtracking: a position is pushed before its item and submenu are
    // tried and popped if neither matches. A match at item 2 of the submenu under root item 1
    // leaves path = {1, 2}. It is a std::function so that the lambda can call itself.
    std::function<bool(const std::vector<MenuItemView>&)> find =
        [&](const std::vector<MenuItemView>& items) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                path.push_back(static_cast<int>(i));
                if (matcher(items[i]) || (items[i].is_popup && find(items[i].submenu))) {
                    return true;
                }
                path.pop_back();
            }
            return false;
        };
    // The menu is read afresh on each call, so a step follows changes the owner made in the
    // meantime.
    if (!find(ReadMenuItems(m_root))) {
        return StepResult::kMissing;
    }
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
        if (depth >= m_levels.size()) {
            return StepResult::kMissing;
        }
        MenuPopup& popup = *m_levels[depth];
        int item = path[depth];
        RECT r = popup.ItemRectOnScreen(item);
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        RECT window;
        GetWindowRect(popup.window(), &window);
        POINT client{centre.x - window.left, centre.y - window.top};
        if (depth + 1 == path.size()) {
            win::input::Click(popup.window(), client);
            return StepResult::kDone;
        }
        // One call makes at most one move. A path item whose submenu is already open is passed
        // over; the first one that is not gets a mouse move, and kMore asks for another call once
        // hovering has opened it. The last item on the path is clicked.
        bool open = m_levels.size() > depth + 1 && m_levels[depth + 1]->parent_item() == item;
        if (!open) {
            win::input::MoveMouse(popup.window(), client);
            return StepResult::kMore;
        }
    }
    return StepResult::kMissing;
}

void MenuTracker::RunLoop(ModalSession& session) {
    HWND root = m_levels[0]->window();
    while (!m_done) {
        // The loop needs the owner and the capture. If another window takes the capture, mouse
        // messages no longer come to the root, so the menu is dismissed. Track() must therefore
        // set the capture before calling this.
        if (!IsWindow(m_owner) || GetCapture() != root) {
            Dismiss();
            break;
        }
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PeekMessageW() has already removed WM_QUIT, so it is posted again for the outer
                // message loop; otherwise the application would not see its request to quit.
                PostQuitMessage(static_cast<int>(msg.wParam));
                Dismiss();
                break;
            }
            if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
                OnMouse(msg);
            } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                UINT vkey = LOWORD(msg.wParam);
                if (!OnKey(vkey)) {
                    // Keys that OnKey() leaves alone are translated, and the resulting WM_CHAR or
                    // WM_SYSCHAR comes back through this loop to OnChar() as a mnemonic.
                    TranslateMessage(&msg);
                }
            } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
                OnChar(static_cast<WCHAR>(msg.wParam));
            } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
                // The menu has the keyboard: key releases go nowhere.
            } else {
                DispatchMessageW(&msg);
            }
            continue;
        }
        // Reached when the queue is empty. The handler may call EndMenu(), so m_done is tested
        // again before the session idles.
        Notify(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(root));
        if (m_done) {
            break;
        }
        if (session.Idle() == ModalSession::IdleAction::kTakeDefault) {
            Dismiss();
        }
    }
}

// The popups close from the deepest, each with WM_UNINITMENUPOPUP; then WM_MENUSELECT with
// 0xFFFF and no menu says that the menu is closed.
void MenuTracker::CloseAll() {
    CloseLevelsAbove(0);
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
}

BOOL MenuTracker::Track(int x, int y, const TPMPARAMS* params) {
    // The keyboard reaches the menu through the focus window or the active window; a menu
    // opened with neither (an owner never activated) makes the owner's window active.
    if (!GetFocus() && !GetActiveWindow()) {
        SetActiveWindow(GetAncestor(m_owner, GA_ROOT));
    }
    Notify(WM_ENTERMENULOOP, TRUE, 0);
    Notify(WM_INITMENU, reinterpret_cast<WPARAM>(m_root), 0);
    bool shown = !m_done && OpenLevel(m_root, -1, POINT{x, y}, params);
    if (shown) {
        // A menu opened from inside another (TPM_RECURSE) gives the mouse back to it.
        HWND outer = GetCapture();
        SetCapture(m_levels[0]->window());
        ModalSession session(ModalKind::kMenu, *this);
        RunLoop(session);
        // If the capture has moved elsewhere in the meantime, its new holder keeps it.
        if (GetCapture() == m_levels[0]->window()) {
            if (IsMenuPopupWindow(outer)) {
                SetCapture(outer);
            } else {
                ReleaseCapture();
            }
        }
        // The session learns the result while the popups are still open; CloseAll() then empties
        // m_levels, after which Window() returns null.
        session.Finish(m_command);
        CloseAll();
    }
    Notify(WM_EXITMENULOOP, TRUE, 0);
    if (m_command && !(m_flags & TPM_RETURNCMD) && IsWindow(m_owner)) {
        // Posted rather than sent, so the command is handled after WM_EXITMENULOOP and once the
        // caller reads its queue again. The owner is checked because it may have been destroyed
        // during tracking.
        PostMessageW(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_command), 0), 0);
    }
    if (m_flags & TPM_RETURNCMD) {
        // With TPM_RETURNCMD the result is the chosen identifier, or 0 if nothing was chosen.
        // Without it the result tells whether the menu was shown, so a dismissed menu still
        // returns TRUE.
        return static_cast<BOOL>(m_command);
    }
    return shown ? TRUE : FALSE;
}

}  // namespace

std::vector<HWND> OpenMenuPopups() {
    auto& trackers = Trackers();
    return trackers.empty() ? std::vector<HWND>() : trackers.back()->OpenPopups();
}

}  // namespace controls

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!controls::Trackers().empty() && !(flags & TPM_RECURSE)) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    controls::MenuTracker tracker(menu, flags, owner);
    return tracker.Track(x, y, params);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved_rect) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Ends the innermost menu by setting its done flag; the popups close later, when its loop has
// stopped and Track() cleans up. Returns FALSE when no menu is being tracked.
BOOL EndMenu() {
    auto& trackers = controls::Trackers();
    if (trackers.empty()) {
        return FALSE;
    }
    trackers.back()->Dismiss();
    // An empty message to the calling thread's own queue, which gives a loop waiting there
    // something to wake for, so that it sees the done flag.
    PostMessageW(nullptr, WM_NULL, 0, 0);
    return TRUE;
}
