// Raw input waiting in the queue, and its conversion into messages when retrieved.
#pragma once

#include "win/types.h"

namespace win::detail {

// The first queued input event that becomes a message passing the filters. With remove, the
// event leaves the queue and its side effects happen (WM_PARENTNOTIFY, WM_MOUSEACTIVATE and
// activation, WM_SETCURSOR, the keyboard state). Events that become no message are dropped.
bool TakeInputMessage(MSG* msg, HWND filter, UINT filter_min, UINT filter_max, bool remove);

bool MessagePassesFilter(const MSG& msg, HWND filter, UINT filter_min, UINT filter_max);

}  // namespace win::detail
