// What the presenter of a real display plugs in: it hears about top-level windows, damage,
// cursor and capture changes, and it provides the wait of the message loop. Headless, no host
// is set and the defaults of win/message_queue.h apply.
#pragma once

#include <cairo.h>

#include "win/types.h"

namespace win {

inline constexpr DWORD kWaitForever = 0xFFFFFFFF;

class DisplayHost {
public:
    enum class WaitResult {
        kWoke,              // input may have arrived (or the time passed): look again
        kNothingToWaitFor,  // no input will ever come: use the headless answer
    };

    virtual ~DisplayHost() = default;

    // Top-level windows. Moved covers a change of position or size (screen coordinates).
    virtual void WindowShown(HWND hwnd) {}
    virtual void WindowHidden(HWND hwnd) {}
    virtual void WindowMoved(HWND hwnd, const RECT& screen_rect) {}
    virtual void WindowDestroyed(HWND hwnd) {}
    // Painting changed `area` (window coordinates) of the top-level's surface.
    virtual void SurfaceDamaged(HWND hwnd, const RECT& area) {}
    virtual void CursorChanged(HCURSOR cursor) {}
    virtual void CaptureChanged(HWND capture) {}
    virtual void Beeped(UINT type) {}

    // The message loop has nothing to do: wait up to timeout_ms (kWaitForever: no timer is
    // pending) for input, queue it through win/input.h's entry points and return.
    virtual WaitResult Wait(DWORD timeout_ms) { return WaitResult::kNothingToWaitFor; }
};

// Not owned; null removes the host.
void SetDisplayHost(DisplayHost* host);
DisplayHost* GetDisplayHost();

// The surface of a top-level window (window coordinates, ARGB32), created on demand and
// replaced when the window's size changes. Null for a child or a bad handle.
cairo_surface_t* GetWindowSurface(HWND hwnd);

}  // namespace win
