// The display host's notifications, and the beep record.

#include "win/display.h"
#include "internal.h"
#include "win/message_queue.h"
#include "win/testing.h"

namespace win {
namespace {

// The host is a plain pointer that nothing here deletes, so whoever sets it must keep it alive
// until another host or null replaces it.
struct DisplayState {
    DisplayHost* host = nullptr;
    int beeps = 0;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

}  // namespace

void SetDisplayHost(DisplayHost* host) {
    State().host = host;
}

DisplayHost* GetDisplayHost() {
    return State().host;
}

int BeepCountForTesting() {
    return State().beeps;
}

namespace detail {

void NotifyShown(Window* w) {
    // Without a host the notification is simply dropped; nothing is queued for a host set later.
    // The other notifications follow the same pattern.
    if (auto* host = State().host) {
        host->WindowShown(w->handle);
    }
}

void NotifyHidden(Window* w) {
    if (auto* host = State().host) {
        host->WindowHidden(w->handle);
    }
}

void NotifyMoved(Window* w) {
    if (auto* host = State().host) {
        host->WindowMoved(w->handle, WindowRectOnScreen(w));
    }
}

void NotifyDestroyed(Window* w) {
    if (auto* host = State().host) {
        host->WindowDestroyed(w->handle);
    }
}

void NotifyDamaged(Window* top, const RECT& area) {
    if (auto* host = State().host) {
        host->SurfaceDamaged(top->handle, area);
    }
}

void NotifyCursor(HCURSOR cursor) {
    if (auto* host = State().host) {
        host->CursorChanged(cursor);
    }
}

void NotifyCapture(HWND capture) {
    if (auto* host = State().host) {
        host->CaptureChanged(capture);
    }
}

void NotifyBeep(UINT type) {
    // Counted ahead of the host check, so MessageBeep raises the count even when no host is set.
    ++State().beeps;
    if (auto* host = State().host) {
        host->Beeped(type);
    }
}

// Clears only the count; the host stays set and goes on receiving notifications.
void ResetBeeps() {
    State().beeps = 0;
}

}  // namespace detail
}  // namespace win

BOOL MessageBeep(UINT type) {
    win::detail::NotifyBeep(type);
    return TRUE;
}
