// Keyboard focus, activation of top-level windows, enabling, and mouse capture.
#pragma once

#include "win/types.h"

// WM_KILLFOCUS (wParam: the new focus) to the old window, then WM_SETFOCUS (wParam: the old
// focus) to the new one; activates the new window's top-level first. Fails (null) for a
// disabled or minimised window or one inside such. Answers the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// Activation of top-levels: WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the old active
// window, then WM_NCACTIVATE and WM_ACTIVATE to the new one, whose default gives itself the
// focus. There is one application, so the foreground window is the active window.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// Sends WM_ENABLE. Disabling sends WM_CANCELMODE first, takes the focus from the window or a
// child of it, and releases the capture. Answers whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);

// All mouse input goes to the capture window, in its client coordinates. WM_CAPTURECHANGED
// (lParam: the new capture) goes to the window that loses it. Answers the previous capture.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
