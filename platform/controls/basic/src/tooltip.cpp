// The tooltip control ("tooltips_class32").
//
// Tools hear of the pointer through TTM_RELAYEVENT (or the TTF_SUBCLASS subclass, which
// relays for them). The tip's life, on the window system's clock:
//   | state   | event                                   | next                             |
//   | idle    | move over tool T                        | pending T, initial delay         |
//   | pending | move within T                           | pending T, the delay starts again |
//   | pending | move over U / off every tool            | pending U / idle                 |
//   | pending | the delay passes                        | shown T (TTN_SHOW), autopop      |
//   | shown   | move over U                             | hidden (TTN_POP), pending U with the
//   reshow delay | | shown   | move off, button press, autopop, TTM_POP | hidden (TTN_POP) |
// Leaving a tool's window is noticed by a leave check every kLeaveCheckMs, since the window
// it moved to relays nothing. After a press the tool stays quiet until the pointer leaves it.
// Without TTS_ALWAYSTIP, tips show only while the tool's top-level window is active.
//
// Left out: balloon tips, titles and icons, links, the close button, fading and animation.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "control_util.h"
#include "controls/tooltip.h"
#include "procs.h"
#include "win/load_image.h"
#include "win/resource.h"

namespace controls::detail {
namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr LPCWSTR kSubclassProp = u"ContoraTooltipSubclass";
constexpr int kPadding = 4;
// A caller's structure may end before lParam. ValidInfo turns away anything shorter, because the
// handlers read fields up to lpszText.
constexpr std::size_t kMinToolInfoSize = offsetof(TOOLINFOW, lParam);

// One registered tool. SetText keeps its text in one of three forms: callback set, a nonzero
// string_id to load from hinst, or the literal text. With TTF_IDISHWND in flags, id is the tool's
// window handle and rect plays no part in hit testing.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    // In client coordinates of hwnd; ToolAt compares it with client points and TipPosition maps it
    // to the screen.
    RECT rect;
    HINSTANCE hinst = nullptr;
    std::u16string text;
    bool callback = false;
    UINT string_id = 0;
    LPARAM lparam = 0;
};

// Names a tool by value. The state holds keys rather than Tool pointers, because adding or
// deleting a tool can move the vector's elements, and a notification handler may do either while a
// tip is being shown.
struct ToolKey {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    friend bool operator==(const ToolKey&, const ToolKey&) = default;
};

struct TooltipState {
    HWND hwnd = nullptr;
    // Kept in the order added, which decides the winner where tools overlap and the index
    // TTM_ENUMTOOLSW uses.
    std::vector<Tool> tools;
    // The state machine.
    bool active = true;
    std::optional<ToolKey> pending;
    // Set by Show before TTN_SHOW and cleared by Hide before TTN_POP, so a handler asking for the
    // current tool finds it in the first and none in the second.
    std::optional<ToolKey> shown;
    std::optional<ToolKey> quiet;  // pressed on: no tip until the pointer leaves it
    // The TTF_TRACK tool switched on by TTM_TRACKACTIVATE; Show places its tip at track_pos and
    // gives it no autopop.
    std::optional<ToolKey> tracking;
    POINT track_pos;
    DWORD hidden_at = 0;
    // Tells a real hidden_at from its initial 0, which soon after start-up would look like a
    // recent hide.
    bool ever_hidden = false;
    // The text as the last Show resolved it. Painting and WM_GETTEXT read this copy, so neither
    // sends another TTN_GETDISPINFOW.
    std::u16string shown_text;
    // Settings.
    UINT initial_ms = GetDoubleClickTime();
    // With a double-click time of 500 ms the defaults are 500 initial, 5000 autopop and 100
    // reshow.
    UINT autopop_ms = GetDoubleClickTime() * 10;
    UINT reshow_ms = GetDoubleClickTime() / 5;
    // Zero or less means a single line, however long.
    int max_width = -1;
    // CLR_INVALID stands for the system colour, which is looked up at each use rather than stored.
    COLORREF back = CLR_INVALID;
    COLORREF text_color = CLR_INVALID;
    // Never deleted here, since the sender of WM_SETFONT keeps ownership of the font.
    HFONT font = nullptr;
};

// --- the subclass that relays a tool window's mouse messages ---

struct Subclass {
    WNDPROC previous = nullptr;
    // One Subclass serves the window, however many tooltips have tools on it.
    std::vector<HWND> tips;
};

// The wheel messages lie within WM_MOUSEFIRST..WM_MOUSELAST but carry screen coordinates, while
// OnRelayEvent reads lParam as a client point, so they are left out.
bool IsMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL &&
            msg != WM_MOUSEHWHEEL) ||
           msg == WM_NCMOUSEMOVE;
}

LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* sub = static_cast<Subclass*>(GetPropW(hwnd, kSubclassProp));
    if (!sub)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // Copied now, because a relay can end in a TTN_POP handler that deletes tools, and
    // ReleaseSubclass may then free sub. For the same reason the loop below walks a copy of the
    // list.
    WNDPROC previous = sub->previous;
    if (IsMouseMessage(msg)) {
        MSG relayed{hwnd, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&relayed.pt);
        std::vector<HWND> tips = sub->tips;
        for (HWND tip : tips) {
            if (IsWindow(tip))
                SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    // The last message a window gets, so the Subclass is freed here even if tooltips still list
    // the window. It is not a mouse message, so the relay above has not run and sub is still
    // valid.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(hwnd, kSubclassProp);
        delete sub;
    }
    return CallWindowProcW(previous, hwnd, msg, wp, lp);
}

HWND ToolWindow(const Tool& tool) {
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

// Finds or creates the window's single Subclass and adds the tip once. Installing SubclassProc a
// second time would make previous point at SubclassProc itself, and forwarding would never end.
void AddSubclass(HWND window, HWND tip) {
    if (!IsWindow(window))
        return;
    auto* sub = static_cast<Subclass*>(GetPropW(window, kSubclassProp));
    if (!sub) {
        sub = new Subclass();
        sub->previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
        SetPropW(window, kSubclassProp, sub);
    }
    if (std::find(sub->tips.begin(), sub->tips.end(), tip) == sub->tips.end()) {
        sub->tips.push_back(tip);
    }
}

// Drops `tip` from the window's relay list once no tool of it uses the window; the subclass
// goes when no tip is left and nobody subclassed the window after it.
void ReleaseSubclass(const TooltipState& s, HWND window) {
    if (!window || !IsWindow(window))
        return;
    auto* sub = static_cast<Subclass*>(GetPropW(window, kSubclassProp));
    if (!sub)
        return;
    // The tool being dropped must already be out of s.tools, or it would be found here and keep
    // the relay going. OnDelTool and OnDestroy both remove it first.
    for (const Tool& t : s.tools) {
        if ((t.flags & TTF_SUBCLASS) && ToolWindow(t) == window)
            return;
    }
    sub->tips.erase(std::remove(sub->tips.begin(), sub->tips.end(), s.hwnd), sub->tips.end());
    // If a newer procedure sits on top, restoring previous would cut it out. SubclassProc then
    // stays with an empty list and just forwards, and a later AddSubclass finds the property and
    // reuses it.
    if (sub->tips.empty() &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == SubclassProc) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sub->previous));
        RemovePropW(window, kSubclassProp);
        delete sub;
    }
}

// --- tools ---

Tool* FindTool(TooltipState& s, const ToolKey& key) {
    // OnAddTool accepts duplicates of a key, so the first one added answers. The returned pointer
    // is good only until s.tools changes.
    for (Tool& t : s.tools) {
        if (t.hwnd == key.hwnd && t.id == key.id)
            return &t;
    }
    return nullptr;
}

ToolKey KeyOf(const Tool& t) {
    return ToolKey{t.hwnd, t.id};
}

// The tool under a point of `window` (client coordinates).
Tool* ToolAt(TooltipState& s, HWND window, POINT pt) {
    // The first match in the order added wins. A window tool matches on its handle alone, whatever
    // the point. A rectangle tool needs the window and the point, and PtInRect leaves out the
    // right and bottom edges: with {200, 100, 300, 150}, x = 299 is inside and x = 300 is not.
    for (Tool& t : s.tools) {
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == window)
                return &t;
        } else if (t.hwnd == window && PtInRect(&t.rect, pt)) {
            return &t;
        }
    }
    return nullptr;
}

// Clears all three text forms and then sets one at most; a null pointer leaves the tool without
// text. MAKEINTRESOURCEW(5181) becomes string_id 5181, while a real string is copied, so the
// caller need not keep it.
void SetText(Tool& t, HINSTANCE hinst, LPWSTR text) {
    t.callback = false;
    t.string_id = 0;
    t.text.clear();
    t.hinst = hinst;
    // This is a marker value, not an address, so it has to be ruled out before the pointer is read
    // as a string.
    if (text == LPSTR_TEXTCALLBACKW) {
        t.callback = true;
    } else if (text && IS_INTRESOURCE(text)) {
        t.string_id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
    } else if (text) {
        t.text = text;
    }
}

bool ValidInfo(const TOOLINFOW* info) {
    return info && info->cbSize >= kMinToolInfoSize;
}

// The text to show: asked of the tool's window for callback tools, loaded for string ids.
std::u16string ResolveText(TooltipState& s, Tool& t) {
    if (t.callback) {
        NMTTDISPINFOW di;
        // Starting at the built-in buffer lets a handler fill szText alone, point lpszText at its
        // own string, or put a resource id there together with hinst. Where lpszText points
        // afterwards tells the cases apart.
        di.lpszText = di.szText;
        di.uFlags = t.flags;
        di.lParam = t.lparam;
        di.hinst = nullptr;
        SendNotify(s.hwnd, &di.hdr, TTN_GETDISPINFOW, t.hwnd, t.id);
        std::u16string text;
        if (di.lpszText && IS_INTRESOURCE(di.lpszText)) {
            UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText));
            if (id && di.hinst)
                text = win::LoadResourceString(di.hinst, id).value_or(u"");
        } else if (di.lpszText == di.szText) {
            // A handler may have filled all 80 characters, so the terminator is forced before the
            // buffer is read.
            di.szText[79] = 0;
            text = di.szText;
        } else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKW) {
            text = di.lpszText;
        }
        // TTF_DI_SETITEM makes the answer permanent: the tool stops being a callback tool and
        // later tips send no request. A resource answer is kept as the loaded string, not as its
        // id.
        if ((di.uFlags & TTF_DI_SETITEM) && FindTool(s, KeyOf(t))) {
            t.callback = false;
            t.text = text;
        }
        return text;
    }
    if (t.string_id) {
        // A string that cannot be loaded becomes empty, and Show puts up no tip for empty text.
        return win::LoadResourceString(t.hinst, t.string_id).value_or(u"");
    }
    return t.text;
}

// Fills the caller's structure for the query messages. Callbacks and string ids go back in the
// form SetText accepts. A literal is copied only into a buffer the caller supplied, so a null
// lpszText asks for the other fields alone.
void FillInfo(const Tool& t, TOOLINFOW* info) {
    info->uFlags = t.flags;
    info->hwnd = t.hwnd;
    info->uId = t.id;
    info->rect = t.rect;
    info->hinst = t.hinst;
    info->lParam = t.lparam;
    if (t.callback) {
        info->lpszText = LPSTR_TEXTCALLBACKW;
    } else if (t.string_id) {
        info->lpszText = const_cast<LPWSTR>(MAKEINTRESOURCEW(t.string_id));
    } else if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKW &&
               !IS_INTRESOURCE(info->lpszText)) {
        // The caller's buffer holds 80 characters, as on Windows.
        std::size_t n = std::min<std::size_t>(t.text.size(), 79);
        std::copy_n(t.text.data(), n, info->lpszText);
        info->lpszText[n] = 0;
    }
}

// --- showing and hiding ---

UINT TextFormat(const TooltipState& s) {
    // TipSize and OnPaint both take their format from here, so text breaks when drawn just where
    // it did when measured.
    UINT format = (Style(s.hwnd) & TTS_NOPREFIX) ? DT_NOPREFIX : 0;
    return format | (s.max_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

SIZE TipSize(const TooltipState& s, const std::u16string& text) {
    MeasureDC dc(ControlFont(s.font));
    // max_width limits the text, not the tip: 120 allows a tip 130 wide once the padding and frame
    // are added.
    RECT r{0, 0, s.max_width > 0 ? s.max_width : 0x7FFF, 0};
    DrawTextW(dc.dc(), text.c_str(), static_cast<int>(text.size()), &r,
              TextFormat(s) | DT_CALCRECT);
    // Padding and a one-pixel frame add 10 across and 6 down, so text of 90 by 16 makes a tip of
    // 100 by 22. OnPaint insets by 5 and 3 to reach the same area; change the two together.
    return SIZE{r.right - r.left + 2 * kPadding + 2, r.bottom - r.top + 2 * (kPadding / 2) + 2};
}

void KillLeaveCheckIfIdle(TooltipState& s) {
    // Hide and Disarm call this after clearing their own field, so whichever clears the last one
    // stops the timer.
    if (!s.pending && !s.shown && !s.tracking)
        KillTimer(s.hwnd, kLeaveTimer);
}

void Hide(TooltipState& s) {
    if (!s.shown)
        return;
    ToolKey key = *s.shown;
    // Cleared before TTN_POP goes out, so a Hide called from its handler finds nothing to do and
    // sends no second one.
    s.shown.reset();
    KillTimer(s.hwnd, kPopTimer);
    ShowWindow(s.hwnd, SW_HIDE);
    s.hidden_at = GetTickCount();
    s.ever_hidden = true;
    NMHDR hdr;
    SendNotify(s.hwnd, &hdr, TTN_POP, key.hwnd, key.id);
    KillLeaveCheckIfIdle(s);
}

POINT TipPosition(TooltipState& s, const Tool& t, SIZE size) {
    POINT pt;
    if (s.tracking && *s.tracking == KeyOf(t)) {
        pt = s.track_pos;
    } else if (t.flags & TTF_CENTERTIP) {
        RECT r;
        if (t.flags & TTF_IDISHWND) {
            GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
        } else {
            r = t.rect;
            MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
        }
        // Centres the tip on the tool: for edges 20 and 100 and a tip 60 wide, (120 - 60) / 2 =
        // 30, so it spans 30 to 90.
        pt = POINT{(r.left + r.right - size.cx) / 2, r.bottom + 2};
    } else {
        GetCursorPos(&pt);
        pt.y += 20;  // below the arrow cursor
    }
    RECT screen = gdi::GetScreenRect();
    // On a screen from 0 to 1024, a tip 100 wide asked for at 1000 moves to 924. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow; a
    // tip wider than the screen starts at its left edge.
    pt.x = std::clamp<LONG>(pt.x, screen.left, std::max(screen.left, screen.right - size.cx));
    pt.y = std::clamp<LONG>(pt.y, screen.top, std::max(screen.top, screen.bottom - size.cy));
    return pt;
}

// Resolves the text, measures it and puts the tip up. When key is already on show the window is
// refreshed in place without a TTN_POP, which TTM_UPDATETIPTEXTW relies on; another tool's tip is
// hidden first.
void Show(TooltipState& s, const ToolKey& key) {
    Tool* t = FindTool(s, key);
    if (!t)
        return;
    std::u16string text = ResolveText(s, *t);
    t = FindTool(s, key);  // the request may have changed the tools
    if (!t || text.empty() || !IsWindow(s.hwnd))
        return;
    if (s.shown && !(*s.shown == key))
        Hide(s);
    s.shown_text = text;
    SIZE size = TipSize(s, text);
    POINT pt = TipPosition(s, *t, size);
    s.shown = key;
    NMHDR hdr;
    bool placed_by_owner = SendNotify(s.hwnd, &hdr, TTN_SHOW, key.hwnd, key.id) != 0;
    if (!IsWindow(s.hwnd))
        return;
    // A nonzero answer to TTN_SHOW means the handler placed the window itself. Its position is
    // then kept, but the size is still applied.
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW | (placed_by_owner ? SWP_NOMOVE : 0);
    SetWindowPos(s.hwnd, HWND_TOPMOST, pt.x, pt.y, size.cx, size.cy, flags);
    InvalidateRect(s.hwnd, nullptr, TRUE);
    // A tracked tip gets neither timer. For the others a repeated Show starts the autopop afresh,
    // since SetTimer with the same id replaces the running timer.
    if (!(s.tracking && *s.tracking == key)) {
        SetTimer(s.hwnd, kPopTimer, s.autopop_ms, nullptr);
        SetTimer(s.hwnd, kLeaveTimer, kLeaveCheckMs, nullptr);
    }
}

// Whether tips may show for the tool now: the control is active, and (without
// TTS_ALWAYSTIP) the tool's top-level window is the active one.
bool MayShow(const TooltipState& s, const Tool& t) {
    if (!s.active)
        return false;
    if (Style(s.hwnd) & TTS_ALWAYSTIP)
        return true;
    HWND active = GetActiveWindow();
    HWND root = GetAncestor(t.hwnd, GA_ROOT);
    // Windows with the same root owner count as one group, so an active dialog does not silence
    // tips in the window that owns it.
    return active &&
           (active == root || GetAncestor(root, GA_ROOTOWNER) == GetAncestor(active, GA_ROOTOWNER));
}

void Arm(TooltipState& s, const ToolKey& key) {
    // With 500 initial and 100 reshow, a tool reached within 600 ms of the last hide waits 100 ms,
    // any other 500. The unsigned subtraction stays right when the tick count wraps.
    bool reshow = s.ever_hidden && GetTickCount() - s.hidden_at < s.reshow_ms + s.initial_ms;
    s.pending = key;
    // Replaces a running timer, so each move puts the tip off again until the pointer rests. The
    // minimum of 1 covers a delay set to zero.
    SetTimer(s.hwnd, kShowTimer, std::max<UINT>(reshow ? s.reshow_ms : s.initial_ms, 1), nullptr);
    SetTimer(s.hwnd, kLeaveTimer, kLeaveCheckMs, nullptr);
}

void Disarm(TooltipState& s) {
    s.pending.reset();
    KillTimer(s.hwnd, kShowTimer);
    KillLeaveCheckIfIdle(s);
}

// Turns one pointer position into a step of the state machine. The early returns deal with no
// tool, a quiet tool, tips not allowed and a tool already on show; whatever gets past them is new
// or still pending, and Arm starts its delay.
void OnPointerAt(TooltipState& s, HWND window, POINT client) {
    Tool* t = ToolAt(s, window, client);
    // Tracking tools are shown on request only, so hovering over one counts as being over no tool.
    if (!t || (t->flags & TTF_TRACK)) {
        s.quiet.reset();
        Disarm(s);
        Hide(s);
        return;
    }
    ToolKey key = KeyOf(*t);
    if (s.quiet && *s.quiet == key)
        return;
    s.quiet.reset();
    if (!MayShow(s, *t)) {
        Disarm(s);
        Hide(s);
        return;
    }
    // Movement within the shown tool does not restart its autopop.
    if (s.shown && *s.shown == key)
        return;
    // Hiding before arming sets hidden_at, which is what gives the next tool the short reshow
    // delay.
    if (s.shown)
        Hide(s);
    Arm(s, key);
}

LRESULT OnRelayEvent(TooltipState& s, const MSG* msg) {
    if (!msg || !IsWindow(msg->hwnd))
        return 0;
    switch (msg->message) {
        case WM_MOUSEMOVE:
            OnPointerAt(s, msg->hwnd, LParamToPoint(msg->lParam));
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: {
            Tool* t = ToolAt(s, msg->hwnd, LParamToPoint(msg->lParam));
            // A press off every tool still ends the wait or the tip, but leaves no tool to keep
            // quiet.
            if (t)
                s.quiet = KeyOf(*t);
            Disarm(s);
            Hide(s);
            break;
        }
        default:
            break;
    }
    return 0;
}

// The pointer is still over the tool: its window (or a child of it) is under the cursor, and
// for a rectangle tool the cursor is inside the rectangle.
bool PointerOnTool(TooltipState& s, const ToolKey& key) {
    Tool* t = FindTool(s, key);
    if (!t)
        return false;
    HWND window = ToolWindow(*t);
    return PointerOver(window, (t->flags & TTF_IDISHWND) ? nullptr : &t->rect);
}

LRESULT OnTimer(TooltipState& s, UINT_PTR id) {
    switch (id) {
        case kShowTimer:
            // Window timers repeat until killed, and this one must fire once.
            KillTimer(s.hwnd, kShowTimer);
            if (s.pending) {
                ToolKey key = *s.pending;
                s.pending.reset();
                Show(s, key);
            }
            break;
        case kPopTimer:
            Hide(s);
            break;
        case kLeaveTimer:
            // A tool deleted meanwhile counts as left, since PointerOnTool returns false for a key
            // it cannot find.
            if (s.pending && !PointerOnTool(s, *s.pending))
                Disarm(s);
            // A tracked tip is exempt, as its place has nothing to do with the pointer.
            if (s.shown && !(s.tracking && *s.shown == *s.tracking) && !PointerOnTool(s, *s.shown))
                Hide(s);
            if (s.quiet && !PointerOnTool(s, *s.quiet))
                s.quiet.reset();
            KillLeaveCheckIfIdle(s);
            break;
        default:
            break;
    }
    return 0;
}

// --- messages ---

LRESULT OnAddTool(TooltipState& s, const TOOLINFOW* info) {
    if (!ValidInfo(info))
        return FALSE;
    Tool t;
    t.flags = info->uFlags;
    t.hwnd = info->hwnd;
    t.id = info->uId;
    t.rect = info->rect;
    // Read only when the structure is long enough to hold it; ValidInfo lets shorter ones through.
    t.lparam = info->cbSize >= offsetof(TOOLINFOW, lpReserved) ? info->lParam : 0;
    SetText(t, info->hinst, info->lpszText);
    s.tools.push_back(t);
    // Without TTF_SUBCLASS the owner has to send TTM_RELAYEVENT itself.
    if (t.flags & TTF_SUBCLASS)
        AddSubclass(ToolWindow(t), s.hwnd);
    return TRUE;
}

LRESULT OnDelTool(TooltipState& s, const TOOLINFOW* info) {
    if (!ValidInfo(info))
        return 0;
    ToolKey key{info->hwnd, info->uId};
    auto it = std::find_if(s.tools.begin(), s.tools.end(),
                           [&](const Tool& t) { return KeyOf(t) == key; });
    if (it == s.tools.end())
        return 0;
    if (s.shown && *s.shown == key)
        Hide(s);
    if (s.pending && *s.pending == key)
        Disarm(s);
    if (s.tracking && *s.tracking == key)
        s.tracking.reset();
    // Taken before the erase, which invalidates the iterator; the release comes after it, because
    // ReleaseSubclass searches the tools that remain.
    HWND window = (it->flags & TTF_SUBCLASS) ? ToolWindow(*it) : nullptr;
    s.tools.erase(it);
    ReleaseSubclass(s, window);
    return 0;
}

LRESULT OnSetDelayTime(TooltipState& s, WPARAM which, LPARAM lp) {
    // Only the low word counts and it is signed: 0xFFFF reads as -1, and a negative value restores
    // the default.
    int ms = static_cast<SHORT>(LOWORD(lp));
    UINT base = ms < 0 ? GetDoubleClickTime() : static_cast<UINT>(ms);
    switch (which) {
        case TTDT_AUTOMATIC:
            // One value sets all three: 400 gives 400 initial, 4000 autopop and 80 reshow.
            s.initial_ms = base;
            s.autopop_ms = base * 10;
            s.reshow_ms = base / 5;
            break;
        case TTDT_INITIAL:
            s.initial_ms = base;
            break;
        case TTDT_AUTOPOP:
            s.autopop_ms = ms < 0 ? GetDoubleClickTime() * 10 : base;
            break;
        case TTDT_RESHOW:
            s.reshow_ms = ms < 0 ? GetDoubleClickTime() / 5 : base;
            break;
        default:
            break;
    }
    return 0;
}

LRESULT OnGetDelayTime(const TooltipState& s, WPARAM which) {
    switch (which) {
        case TTDT_RESHOW:
            return s.reshow_ms;
        case TTDT_AUTOPOP:
            return s.autopop_ms;
        default:
            return s.initial_ms;
    }
}

LRESULT OnGetText(TooltipState& s, WPARAM count, TOOLINFOW* info) {
    if (!ValidInfo(info) || !info->lpszText)
        return 0;
    Tool* t = FindTool(s, ToolKey{info->hwnd, info->uId});
    if (!t) {
        info->lpszText[0] = 0;
        return 0;
    }
    // For a callback tool this sends TTN_GETDISPINFOW, whether or not a tip is showing.
    std::u16string text = ResolveText(s, *t);
    // A count of zero is taken as 80 characters. One place is kept for the terminator, so a count
    // of 5 copies at most 4, and the returned length leaves the terminator out.
    std::size_t room = count ? count : 80;
    std::size_t n = std::min(text.size(), room - 1);
    std::copy_n(text.data(), n, info->lpszText);
    info->lpszText[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT OnTrackActivate(TooltipState& s, bool on, const TOOLINFOW* info) {
    if (!ValidInfo(info))
        return 0;
    ToolKey key{info->hwnd, info->uId};
    Tool* t = FindTool(s, key);
    if (!t || !(t->flags & TTF_TRACK))
        return 0;
    if (on) {
        // Must be set before Show, which reads it to place the tip and to leave out the timers.
        s.tracking = key;
        Show(s, key);
    } else if (s.tracking && *s.tracking == key) {
        s.tracking.reset();
        Hide(s);
    }
    return 0;
}

LRESULT OnTrackPosition(TooltipState& s, LPARAM lp) {
    // Stored even when no tip shows, so a position sent ahead of TTM_TRACKACTIVATE is where the
    // tip opens. The macros sign-extend, so negative screen coordinates survive.
    s.track_pos = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (s.tracking && s.shown && *s.shown == *s.tracking) {
        SetWindowPos(s.hwnd, HWND_TOPMOST, s.track_pos.x, s.track_pos.y, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT OnPaint(TooltipState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    HDC hdc = paint.dc();
    RECT client = ClientRect(s.hwnd);
    COLORREF back = s.back == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : s.back;
    COLORREF fore = s.text_color == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : s.text_color;
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
    FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, fore);
    RECT text = client;
    InflateRect(&text, -(kPadding + 1), -(kPadding / 2 + 1));
    DrawTextW(hdc, s.shown_text.c_str(), static_cast<int>(s.shown_text.size()), &text,
              TextFormat(s));
    SelectObject(hdc, old_font);
    return 0;
}

LRESULT OnNcCreate(TooltipState& s) {
    // A tip is a pop-up tool window above everything, whatever the creator asked for.
    DWORD style = (Style(s.hwnd) | WS_POPUP) & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_BORDER);
    SetWindowLongPtrW(s.hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    LONG_PTR ex = GetWindowLongPtrW(s.hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(s.hwnd, GWL_EXSTYLE, ex | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    return TRUE;
}

void OnDestroy(TooltipState& s) {
    for (UINT_PTR id : {kShowTimer, kPopTimer, kLeaveTimer})
        KillTimer(s.hwnd, id);
    // The windows are gathered before the tools are cleared, since ReleaseSubclass keeps a
    // subclass that a listed tool still uses. A window gathered twice does no harm: the second
    // call finds this tip already gone from it.
    std::vector<HWND> windows;
    for (const Tool& t : s.tools) {
        if (t.flags & TTF_SUBCLASS)
            windows.push_back(ToolWindow(t));
    }
    s.tools.clear();
    for (HWND w : windows)
        ReleaseSubclass(s, w);
}

}  // namespace

LRESULT TooltipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    TooltipState* s = StateFor<TooltipState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // Meaningful only for messages whose lParam is a TOOLINFOW; the other cases do not read it.
    auto* info = reinterpret_cast<TOOLINFOW*>(lp);
    switch (msg) {
        case WM_NCCREATE:
            OnNcCreate(*s);
            return DefWindowProcW(hwnd, msg, wp, lp);
        case WM_DESTROY:
            OnDestroy(*s);
            return 0;
        case WM_PAINT:
            return OnPaint(*s, wp);
        // OnPaint fills the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_NCHITTEST: {
            Tool* t = s->shown ? FindTool(*s, *s->shown) : nullptr;
            // Hands the pointer to the window beneath, so a tip lying over its own tool does not
            // take the pointer from it.
            if (t && (t->flags & TTF_TRANSPARENT))
                return HTTRANSPARENT;
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // The pointer on the tip itself: it steps aside.
            if (s->shown && !(s->tracking && *s->shown == *s->tracking))
                Hide(*s);
            return 0;
        case WM_TIMER:
            return OnTimer(*s, wp);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_GETTEXT: {
            // The text of the tip on show.
            if (!lp || wp == 0)
                return 0;
            // wp counts the terminator; zero was turned away above, so wp - 1 cannot wrap.
            std::size_t n = std::min<std::size_t>(s->shown_text.size(), wp - 1);
            std::copy_n(s->shown_text.data(), n, reinterpret_cast<LPWSTR>(lp));
            reinterpret_cast<LPWSTR>(lp)[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->shown_text.size());
        case TTM_ACTIVATE:
            s->active = wp != 0;
            if (!s->active) {
                Disarm(*s);
                Hide(*s);
            }
            return 0;
        case TTM_SETDELAYTIME:
            return OnSetDelayTime(*s, wp, lp);
        case TTM_GETDELAYTIME:
            return OnGetDelayTime(*s, wp);
        case TTM_RELAYEVENT:
            return OnRelayEvent(*s, reinterpret_cast<const MSG*>(lp));
        case TTM_ADDTOOLW:
            return OnAddTool(*s, info);
        case TTM_DELTOOLW:
            return OnDelTool(*s, info);
        case TTM_NEWTOOLRECTW:
            if (ValidInfo(info)) {
                // Only the rectangle is stored. A tip on show reacts at the next relayed move or
                // leave check.
                if (Tool* t = FindTool(*s, ToolKey{info->hwnd, info->uId}))
                    t->rect = info->rect;
            }
            return 0;
        case TTM_GETTOOLINFOW: {
            if (!ValidInfo(info))
                return FALSE;
            Tool* t = FindTool(*s, ToolKey{info->hwnd, info->uId});
            if (!t)
                return FALSE;
            FillInfo(*t, info);
            return TRUE;
        }
        case TTM_SETTOOLINFOW: {
            if (!ValidInfo(info))
                return 0;
            Tool* t = FindTool(*s, ToolKey{info->hwnd, info->uId});
            if (!t)
                return 0;
            t->flags = info->uFlags;
            t->rect = info->rect;
            t->lparam = info->lParam;
            SetText(*t, info->hinst, info->lpszText);
            return 0;
        }
        case TTM_UPDATETIPTEXTW: {
            if (!ValidInfo(info))
                return 0;
            ToolKey key{info->hwnd, info->uId};
            Tool* t = FindTool(*s, key);
            if (!t)
                return 0;
            SetText(*t, info->hinst, info->lpszText);
            // Runs Show again because the new text may need another window size.
            if (s->shown && *s->shown == key)
                Show(*s, key);
            return 0;
        }
        case TTM_GETTEXTW:
            return OnGetText(*s, wp, info);
        case TTM_GETTOOLCOUNT:
            return static_cast<LRESULT>(s->tools.size());
        case TTM_ENUMTOOLSW:
            if (!ValidInfo(info) || wp >= s->tools.size())
                return FALSE;
            FillInfo(s->tools[wp], info);
            return TRUE;
        case TTM_GETCURRENTTOOLW: {
            Tool* t = s->shown ? FindTool(*s, *s->shown) : nullptr;
            if (!t)
                return FALSE;
            // The return value alone says whether a tip is on show, so the structure is optional.
            if (ValidInfo(info))
                FillInfo(*t, info);
            return TRUE;
        }
        case TTM_HITTESTW: {
            auto* hit = reinterpret_cast<TTHITTESTINFOW*>(lp);
            if (!hit)
                return FALSE;
            Tool* t = ToolAt(*s, hit->hwnd, hit->pt);
            if (!t)
                return FALSE;
            hit->ti.cbSize = sizeof(TOOLINFOW);
            FillInfo(*t, &hit->ti);
            return TRUE;
        }
        case TTM_POP:
            Disarm(*s);
            Hide(*s);
            return 0;
        case TTM_POPUP: {
            POINT pt;
            GetCursorPos(&pt);
            HWND under = WindowFromPoint(pt);
            // ToolAt expects client coordinates of the window it is given. Show is then called
            // directly, with no initial delay.
            ScreenToClient(under, &pt);
            if (Tool* t = ToolAt(*s, under, pt))
                Show(*s, KeyOf(*t));
            return 0;
        }
        case TTM_SETMAXTIPWIDTH: {
            int previous = s->max_width;
            // Only stored: a tip on show keeps its window size until Show runs again.
            s->max_width = static_cast<int>(lp);
            return previous;
        }
        case TTM_GETMAXTIPWIDTH:
            return s->max_width;
        case TTM_TRACKACTIVATE:
            return OnTrackActivate(*s, wp != 0, info);
        case TTM_TRACKPOSITION:
            return OnTrackPosition(*s, lp);
        case TTM_SETTIPBKCOLOR:
            s->back = static_cast<COLORREF>(wp);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TTM_SETTIPTEXTCOLOR:
            s->text_color = static_cast<COLORREF>(wp);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case TTM_GETTIPBKCOLOR:
            return s->back == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : s->back;
        case TTM_GETTIPTEXTCOLOR:
            return s->text_color == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : s->text_color;
        case TTM_UPDATE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
