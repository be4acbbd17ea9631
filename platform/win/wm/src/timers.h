// The timer table as the message queue reads it.
#pragma once

#include <optional>

#include "win/types.h"

namespace win {
bool ClockIsVirtual();
}

namespace win::detail {

// The due timer (earliest first) matching the window filter as a WM_TIMER message; with
// remove, its next time counts from now.
bool TakeDueTimer(HWND filter, bool remove, MSG* msg);
// When the next timer matching the filter falls due.
std::optional<ULONGLONG> NextTimerDue(HWND filter);

}  // namespace win::detail
