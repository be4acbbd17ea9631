// The message queue: sending is a direct call; posted messages, the quit flag, input, paint
// and timers are retrieved in Windows' order of priority.

#include <deque>

#include "base/error.h"
#include "input_queue.h"
#include "internal.h"
#include "timers.h"
#include "win/clock.h"
#include "win/display.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace win::detail {
namespace {

// Quit is a flag and a code rather than a queued message, which lets Retrieve hold it back until
// no matching posted message is left. The last time and position belong to the message most
// recently handed out, not the one most recently posted.
struct QueueState {
    std::deque<MSG> posted;
    bool quit_pending = false;
    int quit_code = 0;
    DWORD last_time = 0;
    POINT last_pos;
};

QueueState& State() {
    static QueueState state;
    return state;
}

// Both bounds zero means no filter; otherwise the range includes both ends.
bool RangeHas(UINT filter_min, UINT filter_max, UINT message) {
    return (filter_min == 0 && filter_max == 0) || (message >= filter_min && message <= filter_max);
}

// Finds the oldest posted message that passes the filter. Entries for vanished windows met on the
// way are erased even when `remove` is false; the scan stops at the first match, so later ones
// stay until another call reaches them.
bool TakePosted(MSG* msg, HWND filter, UINT filter_min, UINT filter_max, bool remove) {
    auto& posted = State().posted;
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->hwnd && !FindWindowObject(it->hwnd)) {
            it = posted.erase(it);  // its window is gone
            continue;
        }
        if (MessagePassesFilter(*it, filter, filter_min, filter_max)) {
            *msg = *it;
            if (remove) {
                posted.erase(it);
            }
            return true;
        }
        ++it;
    }
    return false;
}

bool Retrieve(MSG* msg, HWND filter, UINT filter_min, UINT filter_max, bool remove) {
    auto& state = State();
    if (TakePosted(msg, filter, filter_min, filter_max, remove)) {
        return true;
    }
    // The window filter is not consulted, so a loop that filters on one window still sees the
    // quit. Only the message range can hold it back.
    if (state.quit_pending && RangeHas(filter_min, filter_max, WM_QUIT)) {
        *msg = MSG{nullptr,
                   WM_QUIT,
                   static_cast<WPARAM>(state.quit_code),
                   0,
                   static_cast<DWORD>(NowMs()),
                   CursorPos()};
        if (remove) {
            state.quit_pending = false;
        }
        return true;
    }
    if (TakeInputMessage(msg, filter, filter_min, filter_max, remove)) {
        return true;
    }
    if (RangeHas(filter_min, filter_max, WM_PAINT)) {
        Window* root = nullptr;
        if (filter && filter != reinterpret_cast<HWND>(-1)) {
            root = FindWindowObject(filter);
        }
        // A filter of -1 asks for messages without a window, which a paint never is. A filter
        // whose window is gone must stop here too, since a null root would make NextWindowToPaint
        // search all windows.
        if (filter != reinterpret_cast<HWND>(-1) && (!filter || root)) {
            // `remove` plays no part: the message is made up from the window's paint state, so it
            // comes back on each call until the window no longer needs painting.
            if (Window* w = NextWindowToPaint(root)) {
                *msg = MSG{w->handle, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), CursorPos()};
                return true;
            }
        }
    }
    if (RangeHas(filter_min, filter_max, WM_TIMER) && TakeDueTimer(filter, remove, msg)) {
        msg->time = static_cast<DWORD>(NowMs());
        msg->pt = CursorPos();
        return true;
    }
    return false;
}

// Waits for something to happen: through the display host, or headless by moving the
// virtual clock to the next timer. False when nothing can ever arrive.
bool WaitForSomething(HWND filter) {
    std::optional<ULONGLONG> next = NextTimerDue(filter);
    if (DisplayHost* host = GetDisplayHost()) {
        DWORD timeout = kWaitForever;
        if (next) {
            ULONGLONG now = NowMs();
            // A timer due at 1250 with the clock at 1000 gives 250, and an overdue one gives 0.
            // The cap keeps a distant due time from being cut short by the cast to DWORD.
            timeout =
                *next > now ? static_cast<DWORD>(std::min<ULONGLONG>(*next - now, 0x7FFFFFFF)) : 0;
        }
        if (host->Wait(timeout) == DisplayHost::WaitResult::kWoke) {
            return true;
        }
    }
    // Also reached when a display host did not wake. The virtual clock jumps straight to the due
    // time; an overdue timer leaves it where it is. Returning true makes GetMessageW look again
    // and find the timer.
    if (next && ClockIsVirtual()) {
        ULONGLONG now = NowMs();
        if (*next > now) {
            AdvanceTimeForTesting(static_cast<DWORD>(*next - now));
        }
        return true;
    }
    return false;
}

}  // namespace

bool MessagePassesFilter(const MSG& msg, HWND filter, UINT filter_min, UINT filter_max) {
    if (!RangeHas(filter_min, filter_max, msg.message)) {
        return false;
    }
    if (!filter) {
        return true;
    }
    if (filter == reinterpret_cast<HWND>(-1)) {
        return msg.hwnd == nullptr;
    }
    // Messages for descendants count as the filter window's own.
    return msg.hwnd == filter || IsChild(filter, msg.hwnd);
}

void RemoveQueuedMessages(HWND hwnd) {
    auto& posted = State().posted;
    std::erase_if(posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void ResetQueue() {
    State() = QueueState{};
}

void SetLastMessageInfo(DWORD time, POINT pt) {
    State().last_time = time;
    State().last_pos = pt;
}

}  // namespace win::detail

using namespace win::detail;

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd == HWND_BROADCAST) {
        // The handles are copied first because a procedure may create or destroy top-level windows
        // and so change the desktop's list during the loop. Each handle is looked up again just
        // before its call, so a window destroyed by an earlier procedure is skipped.
        std::vector<HWND> tops;
        for (Window* top : Desktop()->children) {
            tops.push_back(top->handle);
        }
        for (HWND top : tops) {
            if (Window* w = FindWindowObject(top)) {
                CallProc(w, msg, wp, lp);
            }
        }
        return 1;
    }
    Window* w = GetWindowObject(hwnd);
    if (!w) {
        return 0;
    }
    return CallProc(w, msg, wp, lp);
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto& state = State();
    // Time and cursor position are those of posting, not of retrieval, and a broadcast gives all
    // its copies the same ones.
    MSG m{hwnd, msg, wp, lp, static_cast<DWORD>(win::NowMs()), CursorPos()};
    if (hwnd == HWND_BROADCAST) {
        for (Window* top : Desktop()->children) {
            m.hwnd = top->handle;
            state.posted.push_back(m);
        }
        return TRUE;
    }
    // A null handle is allowed and queues a message that belongs to no window.
    if (hwnd && !GetWindowObject(hwnd)) {
        return FALSE;
    }
    state.posted.push_back(m);
    return TRUE;
}

// A second call before the quit is retrieved replaces the code; it does not produce a second
// WM_QUIT.
void PostQuitMessage(int exit_code) {
    State().quit_pending = true;
    State().quit_code = exit_code;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CallScope scope;
    if (!Retrieve(msg, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0)) {
        return FALSE;
    }
    // Peeking with PM_NOREMOVE also changes what GetMessageTime and GetMessagePos answer.
    SetLastMessageInfo(msg->time, msg->pt);
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    CallScope scope;
    for (;;) {
        if (PeekMessageW(msg, hwnd, filter_min, filter_max, PM_REMOVE)) {
            return msg->message != WM_QUIT;
        }
        if (!WaitForSomething(hwnd)) {
            // Nothing is pending and nothing can arrive: answer an empty message rather than
            // block for ever, so a loop can look at its own exit condition.
            *msg = MSG{nullptr, WM_NULL, 0, 0, static_cast<DWORD>(win::NowMs()), CursorPos()};
            SetLastMessageInfo(msg->time, msg->pt);
            return TRUE;
        }
    }
}

BOOL WaitMessage() {
    MSG msg;
    CallScope scope;
    // Looks without removing, so a message already waiting ends the call at once and is still
    // there for the caller to fetch.
    if (!Retrieve(&msg, nullptr, 0, 0, false)) {
        WaitForSomething(nullptr);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A timer with a procedure bypasses the window procedure, so this comes before the null-window
    // check and also serves timers without a window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // Only a procedure some timer was set with is called: lParam comes from the queue.
        if (!TimerIsValid(msg->hwnd, msg->wParam, proc)) {
            return 0;
        }
        CallScope scope;
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(win::NowMs()));
        return 0;
    }
    if (!msg->hwnd) {
        return 0;
    }
    Window* w = GetWindowObject(msg->hwnd);
    if (!w) {
        return 0;
    }
    return CallProc(w, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime() {
    return static_cast<LONG>(State().last_time);
}

DWORD GetMessagePos() {
    POINT pt = State().last_pos;
    // Each coordinate keeps its low 16 bits, so callers must read the halves as signed: (-1, 2)
    // packs to 0x0002FFFF.
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}
