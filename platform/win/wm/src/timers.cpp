// Timers. WM_TIMER is not queued: it is made when the queue has nothing else and a timer is
// due, and the timer's next time counts from then, so a late loop gets one WM_TIMER, not many.

#include <algorithm>
#include <optional>
#include <vector>

#include "base/error.h"
#include "internal.h"
#include "timers.h"
#include "win/clock.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace win::detail {
namespace {

// A timer is known by its window and id together; a null hwnd marks a thread timer. due is an
// absolute time in milliseconds on the NowMs clock.
struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    ULONGLONG due = 0;
};

struct TimerState {
    std::vector<Timer> timers;
    UINT_PTR next_thread_id = 1;
};

TimerState& State() {
    static TimerState state;
    return state;
}

// Applies the window filter of GetMessageW and PeekMessageW: null takes every timer, -1 only
// thread timers, and a window takes its own timers and those of its descendants.
bool MatchesWindow(HWND timer_hwnd, HWND filter) {
    if (!filter) {
        return true;
    }
    if (filter == reinterpret_cast<HWND>(-1)) {
        return timer_hwnd == nullptr;
    }
    return timer_hwnd == filter || IsChild(filter, timer_hwnd);
}

}  // namespace

bool TakeDueTimer(HWND filter, bool remove, MSG* msg) {
    auto& timers = State().timers;
    ULONGLONG now = NowMs();
    Timer* best = nullptr;
    for (auto& t : timers) {
        // The strict comparison lets the timer that stands first in the table win a tie.
        if (t.due <= now && MatchesWindow(t.hwnd, filter) && (!best || t.due < best->due)) {
            best = &t;
        }
    }
    if (!best) {
        return false;
    }
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    // Counting from now drops missed periods: a 300 ms timer due at 600 but taken at 1300 is next
    // due at 1600. Without remove, due stays as it is and the next look finds the same timer
    // again.
    if (remove) {
        best->due = now + best->elapse;
    }
    return true;
}

// The result may lie in the past when a timer is already due; it is empty when no timer matches
// the filter.
std::optional<ULONGLONG> NextTimerDue(HWND filter) {
    std::optional<ULONGLONG> next;
    for (const auto& t : State().timers) {
        if (MatchesWindow(t.hwnd, filter) && (!next || t.due < *next)) {
            next = t.due;
        }
    }
    return next;
}

// All three values must match a live timer, so a WM_TIMER whose lParam is not the procedure of
// that timer can be told apart before anything is called through it.
bool TimerIsValid(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    const auto& timers = State().timers;
    return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) {
        return t.hwnd == hwnd && t.id == id && t.proc == proc;
    });
}

// FreeWindow calls this after WM_NCDESTROY, so timers set by the window's last handlers go too.
void KillWindowTimers(HWND hwnd) {
    auto& timers = State().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

void ResetTimers() {
    // Also starts the thread timer ids at 1 again.
    State() = TimerState{};
}

}  // namespace win::detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    using win::detail::Timer;
    if (hwnd && !win::detail::GetWindowObject(hwnd)) {
        return 0;
    }
    auto& state = win::detail::State();
    // An elapse of 0 becomes USER_TIMER_MINIMUM, so a timer is never due at the moment it is set.
    elapse_ms = std::clamp(elapse_ms, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    // A thread timer's id is used only if it names an existing thread timer, which is then
    // replaced; otherwise the counter gives the id and the caller must keep the returned one for
    // KillTimer.
    if (!hwnd) {
        bool known = id && std::any_of(state.timers.begin(), state.timers.end(),
                                       [id](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!known) {
            id = state.next_thread_id++;
        }
    }
    auto found = std::find_if(state.timers.begin(), state.timers.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // Replacing a timer overwrites its period, procedure and due time, so the wait starts over.
    Timer timer{hwnd, id, elapse_ms, proc, win::NowMs() + elapse_ms};
    if (found != state.timers.end()) {
        *found = timer;
    } else {
        state.timers.push_back(timer);
    }
    // A window timer may have the id 0. It is stored as 0, but 1 is returned, since 0 means
    // failure.
    return id ? id : 1;
}

// No message needs removing from the queue, because WM_TIMER is made only when a due timer is
// taken from the table.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = win::detail::State().timers;
    auto found = std::find_if(timers.begin(), timers.end(), [&](const win::detail::Timer& t) {
        return t.hwnd == hwnd && t.id == id;
    });
    if (found == timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timers.erase(found);
    return TRUE;
}
