// Raw input and its conversion into messages when the loop retrieves it, as Windows does:
// hit testing (or the capture), WM_PARENTNOTIFY for clicks on children, WM_MOUSEACTIVATE and
// activation, WM_SETCURSOR, double clicks for CS_DBLCLKS classes, and key messages for the
// focus window (or WM_SYS* ones for the active window when nothing has the focus).

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "input_queue.h"
#include "internal.h"
#include "win/clock.h"
#include "win/cursor_pos.h"
#include "win/focus.h"
#include "win/input.h"
#include "win/keys.h"
#include "win/message_queue.h"
#include "win/rect.h"
#include "win/styles.h"
#include "win/sys_metrics.h"
#include "win/window.h"

namespace win::detail {
namespace {

// Selects which fields of an InputEvent count: button for kButton, delta for kWheel, vkey and ch
// for kKey.
enum class EventKind { kMove, kButton, kWheel, kKey };

// One raw event with its screen point and time as they were when it was queued. It names no
// window: the target is worked out at retrieval, so windows that open, move or take the capture in
// between still count.
struct InputEvent {
    EventKind kind = EventKind::kMove;
    POINT pt;
    MouseButton button = MouseButton::kLeft;
    bool down = false;
    int delta = 0;
    UINT vkey = 0;
    WCHAR ch = 0;
    DWORD time = 0;
};

// The last button press retrieved, for comparison with the next one. It holds a handle, not a
// pointer, so it may outlive its window. `valid` is false before the first press and after a
// double click.
struct LastClick {
    HWND hwnd = nullptr;
    MouseButton button = MouseButton::kLeft;
    DWORD time = 0;
    POINT pt;
    bool valid = false;
};

// Shared by the queueing functions, the retrieval and the double-click time calls; ResetInput puts
// all of it back to these defaults.
struct InputState {
    std::deque<InputEvent> events;
    LastClick last_click;
    UINT double_click_time = 500;
};

InputState& State() {
    static InputState state;
    return state;
}

UINT ButtonVKey(MouseButton button) {
    switch (button) {
        case MouseButton::kLeft:
            return VK_LBUTTON;
        case MouseButton::kRight:
            return VK_RBUTTON;
        case MouseButton::kMiddle:
            return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

// WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK for the button; the non-client ones are
// WM_NCLBUTTONDOWN... at the same distance below.
UINT ButtonMessage(MouseButton button, bool down, bool dblclk) {
    UINT base = button == MouseButton::kLeft    ? WM_LBUTTONDOWN
                : button == MouseButton::kRight ? WM_RBUTTONDOWN
                                                : WM_MBUTTONDOWN;
    // Relies on the numbering of the messages: up is one above down, and double click two above.
    // For the right button 0x0204 is down, 0x0205 up and 0x0206 double click.
    return dblclk ? base + 2 : (down ? base : base + 1);
}

// Moves a client mouse message to the non-client range by its distance from WM_MOUSEMOVE:
// WM_LBUTTONDOWN, 0x0201, becomes 0x0201 - 0x0200 + 0x00A0 = 0x00A1, WM_NCLBUTTONDOWN.
UINT ToNonClient(UINT message) {
    return message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
}

// A press counts as the second of a pair only on the same window and with the same button as the
// remembered one, close enough in time and place.
bool IsDoubleClick(const InputEvent& e, Window* target, LRESULT hit) {
    const LastClick& last = State().last_click;
    if (!e.down || !last.valid || last.hwnd != target->handle || last.button != e.button) {
        return false;
    }
    // CS_DBLCLKS matters for the client area alone; a double click on a caption or frame needs no
    // class style.
    if (hit == HTCLIENT && !(target->cls->style & CS_DBLCLKS)) {
        return false;
    }
    // Unsigned subtraction stays right when the millisecond counter wraps: 10 - 0xFFFFFFF0 is 26.
    // A gap of exactly the limit still counts as a double click.
    if (e.time - last.time > State().double_click_time) {
        return false;
    }
    // The metrics give the full size of an area centred on the first press, so half is allowed
    // each way: a width of 4 accepts 2 pixels left or right.
    return std::abs(e.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(e.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Climbs from the clicked window, telling each parent in that parent's client coordinates. The
// climb ends below the desktop, at a window that is no child, or at one with WS_EX_NOPARENTNOTIFY,
// which also keeps the click from everything above it.
void NotifyParentsOfClick(Window* w, UINT message, POINT screen) {
    HWND child = w->handle;
    for (Window* at = w; at && (at->style & WS_CHILD) && !(at->ex_style & WS_EX_NOPARENTNOTIFY);) {
        Window* parent = at->parent;
        if (!parent || parent == Desktop()) {
            break;
        }
        POINT origin = ClientOriginOnScreen(parent);
        POINT local{screen.x - origin.x, screen.y - origin.y};
        HWND parent_handle = parent->handle;
        SendMessageW(parent_handle, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(message), 0),
                     PointToLParam(local));
        // The parent's procedure may have destroyed the clicked window or the parent itself. The
        // first ends the climb here; the second makes the lookup below null, which ends the loop.
        if (!FindWindowObject(child)) {
            break;
        }
        at = FindWindowObject(parent_handle);
    }
}

// The message a mouse event becomes: target, hit code and message number.
struct MouseTarget {
    Window* window = nullptr;
    LRESULT hit = HTNOWHERE;
    UINT message = 0;
    bool captured = false;
};

// With a capture no WM_NCHITTEST is sent: the capture window gets the event as a client message
// wherever the pointer is. Otherwise HitTestPoint chooses, and a null window means that the event
// becomes no message.
MouseTarget TargetOfMouse(const InputEvent& e) {
    MouseTarget t;
    if (Window* capture = CaptureWindow()) {
        t.window = capture;
        t.hit = HTCLIENT;
        t.captured = true;
    } else {
        t.window = HitTestPoint(e.pt, &t.hit);
    }
    if (!t.window) {
        return t;
    }
    if (e.kind == EventKind::kWheel) {
        t.message = WM_MOUSEWHEEL;
        return t;
    }
    UINT message = e.kind == EventKind::kMove
                       ? WM_MOUSEMOVE
                       : ButtonMessage(e.button, e.down, IsDoubleClick(e, t.window, t.hit));
    t.message = t.hit == HTCLIENT ? message : ToNonClient(message);
    return t;
}

// Sets *system only when it falls back to the active window, so the caller must start it at false.
// Null when there is no active window either.
Window* KeyTarget(bool* system) {
    Window* focus = FocusWindow();
    if (focus) {
        return focus;
    }
    *system = true;  // with nothing focused, the active window hears WM_SYSKEY* messages
    return ActiveWindow();
}

// Reads the key state as it was before this event; the caller applies the event afterwards. That
// is how a held key is told from a fresh press.
bool KeyMessage(const InputEvent& e, MSG* msg) {
    const BYTE* keys = SyncKeyState();
    bool system = false;
    Window* target = KeyTarget(&system);
    if (!target) {
        return false;
    }
    // The press of Alt itself is not in the state yet and is checked separately; at its release
    // the state still has it down.
    bool alt = (keys[VK_MENU] & 0x80) != 0 || (e.vkey == VK_MENU && e.down);
    bool ctrl = (keys[VK_CONTROL] & 0x80) != 0;
    // Alt with Ctrl does not make a system key, so Alt+X gives WM_SYSKEYDOWN and Ctrl+Alt+X
    // WM_KEYDOWN. F10 and Alt itself are system keys in any case.
    if ((alt && !ctrl) || e.vkey == VK_F10 || e.vkey == VK_MENU) {
        system = true;
    }
    bool was_down = (keys[e.vkey & 0xFF] & 0x80) != 0;
    // The KF_* bits belong to the high word of lParam, hence the shifts by 16. Releasing a key
    // without Alt gives 1 | (0x8000 | 0x4000) << 16 = 0xC0000001.
    DWORD flags = 1;  // repeat count
    if (alt) {
        flags |= static_cast<DWORD>(KF_ALTDOWN) << 16;
    }
    if (was_down) {
        flags |= static_cast<DWORD>(KF_REPEAT) << 16;
    }
    if (!e.down) {
        flags |= (static_cast<DWORD>(KF_UP) | KF_REPEAT) << 16;
    }
    msg->hwnd = target->handle;
    msg->message =
        e.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // VK_PACKET stands for no real key, so the character travels in the high word of wParam.
    msg->wParam = e.vkey == VK_PACKET ? MAKEWPARAM(VK_PACKET, e.ch) : e.vkey;
    msg->lParam = static_cast<LPARAM>(flags);
    return true;
}

// Does nothing for moves, wheel turns and keys, so callers need not check the kind first.
void ApplyButtonState(const InputEvent& e) {
    if (e.kind == EventKind::kButton) {
        SetKeyDown(SyncKeyState(), ButtonVKey(e.button), e.down);
    }
}

// Side effects of a mouse event being removed; false when the event is eaten.
bool ProcessMouseSideEffects(const InputEvent& e, MouseTarget* t) {
    // Each message sent below may destroy the window. The handle is kept and looked up again
    // before every further use.
    HWND hwnd = t->window->handle;
    bool eat = false;
    // Activation and parent notification belong to a press outside a capture; releases, moves and
    // captured presses go straight on to the cursor step.
    if (e.kind == EventKind::kButton && e.down && !t->captured) {
        // Parents and WM_MOUSEACTIVATE are told of a plain press even when the message itself is a
        // double click.
        UINT raw = ButtonMessage(e.button, true, false);
        if (t->hit == HTCLIENT) {
            NotifyParentsOfClick(t->window, raw, e.pt);
        }
        Window* w = FindWindowObject(hwnd);
        if (!w) {
            return false;
        }
        Window* top = TopLevelOf(w);
        if (w != ActiveWindow() && t->hit != HTERROR) {
            LRESULT answer =
                SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                             MAKELPARAM(static_cast<WORD>(t->hit), static_cast<WORD>(raw)));
            // Eating and activating are separate answers: MA_ACTIVATEANDEAT does both,
            // MA_NOACTIVATEANDEAT only swallows the press. An eaten press still gets its
            // WM_SETCURSOR below.
            if (answer == MA_NOACTIVATEANDEAT || answer == MA_ACTIVATEANDEAT) {
                eat = true;
            }
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && !top->dead &&
                top != ActiveWindow()) {
                Activate(top, WA_CLICKACTIVE);
            }
        }
    }
    // Covers what the activation may have done to the window as well.
    Window* w = FindWindowObject(hwnd);
    if (!w) {
        return false;
    }
    if (!t->captured && e.kind != EventKind::kWheel) {
        WORD mouse_message = static_cast<WORD>(t->message);
        SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(static_cast<WORD>(t->hit), mouse_message));
        if (!FindWindowObject(hwnd)) {
            return false;
        }
    }
    if (t->hit == HTERROR) {
        return false;  // a disabled top-level hears nothing but WM_SETCURSOR
    }
    return !eat;
}

// Called for removed events only, so peeking at a press does not make the next look see a double
// click.
void RememberClick(const InputEvent& e, const MouseTarget& t) {
    if (e.kind != EventKind::kButton || !e.down) {
        return;
    }
    LastClick& last = State().last_click;
    // ToNonClient changes the number, so a double click has to be recognised in both its client
    // and its non-client form.
    bool dblclk = t.message == ButtonMessage(e.button, true, true) ||
                  t.message == ToNonClient(ButtonMessage(e.button, true, true));
    if (dblclk) {
        last.valid = false;  // a third click starts over
        return;
    }
    last = LastClick{t.window->handle, e.button, e.time, e.pt, true};
}

void Enqueue(const InputEvent& e) {
    State().events.push_back(e);
}

}  // namespace

// Works through the queue from the front, turning each event into the message it would be now.
// Events that fail the filter are stepped over and stay in order. Without `remove` the key state
// and activation stay as they are, though finding the target may still send WM_NCHITTEST.
bool TakeInputMessage(MSG* msg, HWND filter, UINT filter_min, UINT filter_max, bool remove) {
    auto& events = State().events;
    for (std::size_t i = 0; i < events.size();) {
        // A copy, because the event is erased before its side effects and the click record make
        // use of it.
        InputEvent e = events[i];
        MSG m{nullptr, 0, 0, 0, e.time, e.pt};
        bool produced = false;
        MouseTarget target;
        if (e.kind == EventKind::kKey) {
            produced = KeyMessage(e, &m);
        } else {
            if (e.kind == EventKind::kWheel) {
                bool system = false;
                // The wheel follows the keyboard: it goes to the focus window, or to the active
                // one without a focus, and not to the window under the pointer.
                target.window = KeyTarget(&system);
                target.message = WM_MOUSEWHEEL;
                target.hit = HTCLIENT;
                target.captured = true;  // no WM_SETCURSOR: the wheel does not move the pointer
            } else {
                target = TargetOfMouse(e);
            }
            if (target.window) {
                produced = true;
                m.hwnd = target.window->handle;
                m.message = target.message;
                // The button flags must show this event already applied: MK_LBUTTON is set in its
                // own press and clear in its release. Working on a copy leaves the shared state
                // alone, since the event may only be peeked at or fail the filter.
                BYTE keys[256];
                std::copy_n(SyncKeyState(), 256, keys);
                if (e.kind == EventKind::kButton) {
                    SetKeyDown(keys, ButtonVKey(e.button), e.down);
                }
                WPARAM key_flags = MouseKeyFlags(keys);
                if (e.kind == EventKind::kWheel) {
                    m.wParam = MAKEWPARAM(static_cast<WORD>(key_flags), static_cast<WORD>(e.delta));
                    m.lParam = PointToLParam(e.pt);
                } else if (target.hit == HTCLIENT) {
                    // Client messages carry the flags and a point relative to the window's client
                    // origin. Non-client ones, in the branch below, carry the hit code and the
                    // screen point.
                    POINT origin = ClientOriginOnScreen(target.window);
                    m.wParam = key_flags;
                    m.lParam = PointToLParam(POINT{e.pt.x - origin.x, e.pt.y - origin.y});
                } else {
                    m.wParam = static_cast<WPARAM>(target.hit);
                    m.lParam = PointToLParam(e.pt);
                }
            }
        }
        if (!produced) {
            // An event without a target goes even when only peeking, but its key or button is
            // still recorded. Otherwise a key released while no window was active would seem held
            // from then on.
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            if (e.kind == EventKind::kButton || e.kind == EventKind::kKey) {
                ApplyButtonState(e);
                if (e.kind == EventKind::kKey) {
                    SetKeyDown(SyncKeyState(), e.vkey, e.down);
                }
            }
            continue;
        }
        if (!MessagePassesFilter(m, filter, filter_min, filter_max)) {
            ++i;
            continue;
        }
        if (!remove) {
            *msg = m;
            return true;
        }
        // Taken out before any side effect, so that a window procedure which runs its own message
        // loop does not meet the same event again.
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        if (e.kind == EventKind::kKey) {
            // KeyMessage has already read the old state. Updating before the return lets
            // GetKeyState agree with the message while it is handled.
            SetKeyDown(SyncKeyState(), e.vkey, e.down);
            *msg = m;
            return true;
        }
        bool deliver = ProcessMouseSideEffects(e, &target);
        // Looked up again because the side effects may have destroyed the window. The press is
        // remembered even when it was eaten.
        if (Window* w = FindWindowObject(m.hwnd)) {
            target.window = w;
            RememberClick(e, target);
        }
        // Comes after the side effects, so their handlers still see the button state from before
        // this event, and happens for eaten events too.
        ApplyButtonState(e);
        if (deliver && FindWindowObject(m.hwnd)) {
            *msg = m;
            return true;
        }
        i = 0;  // side effects may have changed what the rest becomes; look again
    }
    return false;
}

bool HasQueuedInput() {
    return !State().events.empty();
}

void ResetInput() {
    State() = InputState{};
}

}  // namespace win::detail

namespace win {

using detail::EventKind;
using detail::InputEvent;

// The cursor position changes at once, ahead of the message, which is made only when a loop
// retrieves the event.
void QueueMouseMove(POINT screen) {
    detail::SetCursorPosInternal(screen);
    detail::Enqueue(InputEvent{EventKind::kMove, screen, MouseButton::kLeft, false, 0, 0, 0,
                               static_cast<DWORD>(NowMs())});
}

void QueueMouseButton(MouseButton button, bool down, POINT screen) {
    detail::SetCursorPosInternal(screen);
    // The asynchronous state follows the device here; the synchronous one waits for
    // TakeInputMessage to reach the event.
    detail::SetKeyDown(detail::AsyncKeyState(), detail::ButtonVKey(button), down);
    detail::Enqueue(
        InputEvent{EventKind::kButton, screen, button, down, 0, 0, 0, static_cast<DWORD>(NowMs())});
}

void QueueMouseWheel(int delta, POINT screen) {
    // Leaves the cursor position alone: the point goes into the message only.
    detail::Enqueue(InputEvent{EventKind::kWheel, screen, MouseButton::kLeft, false, delta, 0, 0,
                               static_cast<DWORD>(NowMs())});
}

void QueueKey(UINT vkey, bool down) {
    detail::SetKeyDown(detail::AsyncKeyState(), vkey, down);
    // A key event carries the cursor position for the message's pt. The mask keeps the key within
    // the 256 entries of a key state array.
    detail::Enqueue(InputEvent{EventKind::kKey, detail::CursorPos(), MouseButton::kLeft, down, 0,
                               vkey & 0xFF, 0, static_cast<DWORD>(NowMs())});
}

// Queues a press and a release that both carry the character. No entry of the asynchronous key
// state changes.
void QueueCharacter(WCHAR ch) {
    for (bool down : {true, false}) {
        detail::Enqueue(InputEvent{EventKind::kKey, detail::CursorPos(), MouseButton::kLeft, down,
                                   0, VK_PACKET, ch, static_cast<DWORD>(NowMs())});
    }
}

}  // namespace win

UINT GetDoubleClickTime() {
    return win::detail::State().double_click_time;
}

BOOL SetDoubleClickTime(UINT ms) {
    // Zero restores the default of 500 milliseconds.
    win::detail::State().double_click_time = ms ? ms : 500;
    return TRUE;
}
