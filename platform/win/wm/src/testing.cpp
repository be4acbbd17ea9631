/*
 * Puts the window system back to its starting state between tests, clearing windows, classes,
 * queue, timers and input in one call.
 */
#include "win/testing.h"

#include "internal.h"
#include "win/display.h"
#include "window_dc.h"

namespace win {

void ResetWindowSystemForTesting() {
    // Windows go first: destroying them runs their procedures, which need the classes and may
    // still post messages or set timers.
    detail::DestroyAllWindows();
    detail::UnregisterAllClasses();
    detail::ResetQueue();
    detail::ResetTimers();
    detail::ResetInput();
    detail::ResetKeyState();
    detail::ResetFocusState();
    detail::ResetCursor();
    detail::ResetBeeps();
    detail::ResetSurfaces();
    SetDisplayHost(nullptr);
}

}  // namespace win
