// Hooks for tests of this layer and the layers above.
#pragma once

#include "win/types.h"

namespace win {

// Destroys every window, unregisters the classes, empties the queue, kills the timers and
// clears the keyboard, mouse, focus, capture and cursor state. The clock keeps its time.
void ResetWindowSystemForTesting();
// How many times MessageBeep was called since the last reset.
int BeepCountForTesting();

}  // namespace win
