// Keyboard focus, activation of top-level windows, enabling and mouse capture.

#include <algorithm>

#include "base/error.h"
#include "internal.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace win::detail {
namespace {

// Plain pointers to windows owned elsewhere. ForgetWindow has to clear them before a window object
// goes away, or later calls would read freed memory. The capture is independent of the other two:
// moving the focus or the activation does not touch it here.
struct FocusState {
    Window* focus = nullptr;
    Window* active = nullptr;
    Window* capture = nullptr;
};

FocusState& State() {
    static FocusState state;
    return state;
}

HWND HandleOf(const Window* w) {
    return w ? w->handle : nullptr;
}

// Counts root itself as inside, and answers false for a null w, so callers can pass state.focus or
// state.capture unchecked.
bool Within(const Window* root, const Window* w) {
    return w && (w == root || IsDescendant(root, w));
}

// The window that takes the focus: the window and its parents up to the top-level must be
// enabled and not minimised.
bool CanTakeFocus(const Window* w) {
    // The walk stops at the desktop, whose own style is not consulted. With top > a > inner and a
    // disabled, inner is refused at the second step although its own style is clear.
    for (const Window* at = w; at && at != Desktop(); at = at->parent) {
        if (at->style & (WS_DISABLED | WS_MINIMIZE)) {
            return false;
        }
    }
    return true;
}

bool CanActivate(const Window* w) {
    // Null is accepted so that an owner can be passed unchecked. WS_MINIMIZE is not tested, so a
    // minimised window can still be activated.
    return w && !w->dead && !w->destroying && (w->style & WS_VISIBLE) &&
           !(w->style & WS_DISABLED) && !(w->ex_style & WS_EX_NOACTIVATE);
}

// Gives the focus to w (null: nobody) with WM_KILLFOCUS and WM_SETFOCUS.
HWND SetFocusWindow(Window* w) {
    auto& state = State();
    Window* old = state.focus;
    if (old == w) {
        return HandleOf(old);
    }
    // The focus is recorded before any message goes out, so a WM_KILLFOCUS handler that calls
    // GetFocus already sees the new window.
    HWND old_handle = HandleOf(old);
    HWND new_handle = HandleOf(w);
    state.focus = w;
    if (old) {
        SendMessageW(old_handle, WM_KILLFOCUS, reinterpret_cast<WPARAM>(new_handle), 0);
    }
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed w; either way w must not
    // be told that it has the focus.
    if (w && state.focus == w && !w->dead) {
        SendMessageW(new_handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old_handle), 0);
    }
    return old_handle;
}

// Picks the successor of w: a popup's owner first, then the windows below w, then those above it
// from the top down. With top-levels A, B, C and w = B, C is tried before A. Neither loop reaches
// w itself. If nobody qualifies, next stays null and Activate leaves no window active and no
// focus.
void ActivateOtherWindow(Window* w) {
    Window* next = nullptr;
    if ((w->style & WS_POPUP) && CanActivate(w->owner)) {
        next = w->owner;
    } else {
        const auto& tops = Desktop()->children;
        auto at = std::find(tops.begin(), tops.end(), w);
        for (auto it = at == tops.end() ? tops.begin() : at + 1; it != tops.end(); ++it) {
            if (CanActivate(*it)) {
                next = *it;
                break;
            }
        }
        if (!next) {
            for (Window* top : tops) {
                if (top == w) {
                    break;
                }
                if (CanActivate(top)) {
                    next = top;
                    break;
                }
            }
        }
    }
    Activate(next, WA_ACTIVE);
}

}  // namespace

Window* FocusWindow() {
    return State().focus;
}

Window* ActiveWindow() {
    return State().active;
}

Window* CaptureWindow() {
    return State().capture;
}

// Makes top, or nobody for null, the active window: the old one is told first, then top is raised,
// then top is told. Every message can run code that activates or destroys windows, so the state is
// checked again after the steps. The result is true only if top is still the active one at the
// end.
bool Activate(Window* top, WORD activation) {
    auto& state = State();
    if (top == state.active) {
        return true;
    }
    CallScope scope;
    Window* old = state.active;
    HWND old_handle = HandleOf(old);
    HWND new_handle = HandleOf(top);
    // Set before the messages, so a nested Activate for the same window returns at once, and one
    // for another window shows up in the comparison below.
    state.active = top;
    if (old) {
        SendMessageW(old_handle, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(new_handle));
        SendMessageW(old_handle, WM_ACTIVATE,
                     MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) != 0),
                     reinterpret_cast<LPARAM>(new_handle));
    }
    if (state.active != top) {
        return false;  // someone activated another window meanwhile
    }
    // With nobody to activate, no default WM_ACTIVATE will move the focus, so it is cleared here.
    if (!top) {
        SetFocusWindow(nullptr);
        return true;
    }
    if (top->dead) {
        state.active = nullptr;
        return false;
    }
    // The front of the children is the top of the z-order, so a window already there is not moved.
    // SWP_NOACTIVATE keeps the raise from asking for an activation of its own.
    if (!top->parent->children.empty() && top->parent->children.front() != top) {
        SetWindowPosInternal(top, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        if (top->dead) {
            return false;
        }
    }
    SendMessageW(new_handle, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old_handle));
    SendMessageW(new_handle, WM_ACTIVATE, MAKEWPARAM(activation, (top->style & WS_MINIMIZE) != 0),
                 reinterpret_cast<LPARAM>(old_handle));
    // The focus belongs inside the active window: the default WM_ACTIVATE put it there; if the
    // window's own handler did not, the old focus still loses it.
    if (state.active == top && state.focus && !Within(top, state.focus)) {
        SetFocusWindow(nullptr);
    }
    return state.active == top;
}

// Takes focus and activation away from w and everything inside it. For a child the nearest heir is
// its parent; for the active top-level, ActivateOtherWindow picks another window and the focus
// follows that activation.
void MoveFocusFrom(Window* w) {
    auto& state = State();
    CallScope scope;
    if (Within(w, state.focus) && !IsTopLevel(w)) {
        Window* parent = w->parent;
        SetFocusWindow(parent && parent != Desktop() && CanTakeFocus(parent) && !parent->destroying
                           ? parent
                           : nullptr);
    }
    if (IsTopLevel(w) && state.active == w) {
        ActivateOtherWindow(w);
    }
    // Catches a focus that is still inside w, for example in a top-level that was not the active
    // one, or put back by a message handler.
    if (Within(w, state.focus)) {
        SetFocusWindow(nullptr);
    }
}

// Drops the pointers without sending window messages; only the display host hears of a lost
// capture. It compares with w alone, not its descendants, so each window that goes away needs its
// own call.
void ForgetWindow(Window* w) {
    auto& state = State();
    if (state.focus == w) {
        state.focus = nullptr;
    }
    if (state.active == w) {
        state.active = nullptr;
    }
    if (state.capture == w) {
        state.capture = nullptr;
        NotifyCapture(nullptr);
    }
}

void ResetFocusState() {
    State() = FocusState{};
}

}  // namespace win::detail

using namespace win::detail;

HWND SetFocus(HWND hwnd) {
    if (!hwnd) {
        // Clearing the focus leaves the active window as it is.
        CallScope scope;
        return SetFocusWindow(nullptr);
    }
    Window* w = GetWindowObject(hwnd);
    if (!w || w == Desktop()) {
        return nullptr;
    }
    // Checked before the activation, so a refused request does not switch the active window as a
    // side effect.
    if (!CanTakeFocus(w)) {
        return nullptr;
    }
    auto& state = State();
    if (state.focus == w) {
        return hwnd;
    }
    CallScope scope;
    Window* top = TopLevelOf(w);
    if (top != state.active) {
        // Handlers run by the activation may have destroyed w or activated another window; the
        // focus then stays where they left it.
        if (!Activate(top, WA_ACTIVE) || w->dead || state.active != top) {
            return nullptr;
        }
    }
    // As on Windows, the answer is the focus just before it moved here: after an activation
    // that is the newly active top-level.
    return SetFocusWindow(w);
}

HWND GetFocus() {
    return HandleOf(State().focus);
}

HWND SetActiveWindow(HWND hwnd) {
    auto& state = State();
    HWND previous = HandleOf(state.active);
    if (!hwnd) {
        Activate(nullptr, WA_INACTIVE);
        return previous;
    }
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return nullptr;
    }
    if (!IsTopLevel(w)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Activate(w, WA_ACTIVE);
    return previous;
}

HWND GetActiveWindow() {
    return HandleOf(State().active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return FALSE;
    }
    // A child handle is accepted too: its top-level window is the one activated.
    return Activate(TopLevelOf(w), WA_ACTIVE) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

// The result is the earlier state, not success: nonzero if the window was disabled before. A call
// that changes nothing sends no messages.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return FALSE;
    }
    CallScope scope;
    bool was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        SendMessageW(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !was_disabled) {
        // Sent while the window is still enabled; its handler may destroy the window, hence the
        // check that follows.
        SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
        if (w->dead) {
            return FALSE;
        }
        // Set before the focus is taken away, so a WM_KILLFOCUS handler that calls SetFocus on
        // this window is refused by CanTakeFocus.
        w->style |= WS_DISABLED;
        auto& state = State();
        if (Within(w, state.focus)) {
            SetFocusWindow(nullptr);  // a disabled window cannot keep the focus
        }
        if (Within(w, state.capture)) {
            ReleaseCapture();
        }
        if (!w->dead) {
            SendMessageW(hwnd, WM_ENABLE, FALSE, 0);
        }
    }
    return was_disabled;
}

HWND SetCapture(HWND hwnd) {
    auto& state = State();
    Window* w = hwnd ? GetWindowObject(hwnd) : nullptr;
    HWND previous = HandleOf(state.capture);
    if (hwnd && !w) {
        return nullptr;
    }
    if (w == state.capture) {
        return previous;
    }
    CallScope scope;
    Window* old = state.capture;
    // The new holder is stored and the host told before the loser gets its message, so a handler
    // that calls GetCapture sees the new window. A null hwnd takes this same path and ends the
    // capture.
    state.capture = w;
    NotifyCapture(hwnd);
    if (old) {
        SendMessageW(old->handle, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return previous;
}

BOOL ReleaseCapture() {
    auto& state = State();
    if (!state.capture) {
        return TRUE;
    }
    CallScope scope;
    Window* old = state.capture;
    // Cleared before the message, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again
    // returns at once instead of recursing.
    state.capture = nullptr;
    NotifyCapture(nullptr);
    SendMessageW(old->handle, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return HandleOf(State().capture);
}
