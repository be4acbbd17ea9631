// A hook for the layers above that keep tables keyed by window (drop-target registrations):
// they hear of every window as it is destroyed, so an entry ends with its window, inside
// DestroyWindow, rather than at some later use of the table.
#pragma once

#include "win/types.h"

namespace win {

using DestroyObserver = void (*)(HWND hwnd, void* context);

// Calls `observer` with `context` for every window as its destruction ends: after its
// WM_DESTROY and WM_NCDESTROY, children before their parents, with the handle already invalid
// (IsWindow answers FALSE, nothing can be registered on it again), so it is only a key. An
// observer may create and destroy windows. Observers stay through
// ResetWindowSystemForTesting; a pair added twice is called twice.
void AddDestroyObserver(DestroyObserver observer, void* context);
// Removes one registration of the pair; takes effect at once, even during a notification.
void RemoveDestroyObserver(DestroyObserver observer, void* context);

}  // namespace win
