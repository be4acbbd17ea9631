// The window manager's calls between its own files.
#pragma once

#include <string_view>

#include "win/message_queue.h"
#include "window_store.h"

namespace win::detail {

// window_create.cpp
Window* CreateDesktopWindow();
void DestroyAllWindows();

// window_class.cpp
WindowClass* FindClass(LPCWSTR name, HINSTANCE instance);
void UnregisterAllClasses();
// The class brush, cursor and style as WM_ERASEBKGND and WM_SETCURSOR use them.
HBRUSH ClassBackground(const Window* w);

// atom_table.cpp: one table for class atoms and registered messages (0xC000-0xFFFF).
ATOM AddAtom(std::u16string_view name);
ATOM FindAtom(std::u16string_view name);
bool AtomName(ATOM atom, std::u16string* name);

// window_geometry.cpp
POINT ClientOriginOnScreen(const Window* w);
RECT WindowRectOnScreen(const Window* w);
RECT ClientRectOnScreen(const Window* w);
// The client rectangle the default WM_NCCALCSIZE gives a window rectangle for these styles.
RECT DefaultClientRect(DWORD style, DWORD ex_style, const RECT& window_rect);
// Sizes of the frame parts.
int FrameWidth(DWORD style, DWORD ex_style);
int CaptionHeight(DWORD style, DWORD ex_style);

// window_pos.cpp
// Sets rectangles (parent client coordinates) through WM_NCCALCSIZE without other messages.
void SetWindowRects(Window* w, const RECT& window_rect);
BOOL SetWindowPosInternal(Window* w, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// Minimises, maximises or restores a hidden window without showing it.
void SetMinMaxState(Window* w, int command);

// focus.cpp
Window* FocusWindow();
Window* ActiveWindow();
Window* CaptureWindow();
// Activates a top-level (null deactivates); state is WA_ACTIVE or WA_CLICKACTIVE.
bool Activate(Window* top, WORD state);
// Moves focus and activation away from a window that is being hidden or destroyed.
void MoveFocusFrom(Window* w);
void ForgetWindow(Window* w);  // clears focus, activation and capture silently
void ResetFocusState();

// message_queue.cpp
void RemoveQueuedMessages(HWND hwnd);
void ResetQueue();
void SetLastMessageInfo(DWORD time, POINT pt);

// timers.cpp
void KillWindowTimers(HWND hwnd);
void ResetTimers();
bool TimerIsValid(HWND hwnd, UINT_PTR id, TIMERPROC proc);

// input_queue.cpp
void ResetInput();
bool HasQueuedInput();

// keyboard_state.cpp
void SetKeyDown(BYTE* state, UINT vkey, bool down);
BYTE* SyncKeyState();   // what GetKeyState answers
BYTE* AsyncKeyState();  // what GetAsyncKeyState answers
void ResetKeyState();
WPARAM MouseKeyFlags(const BYTE* state);

// cursor.cpp
POINT CursorPos();
void SetCursorPosInternal(POINT pt);
void ResetCursor();

// paint.cpp
// Invalidates (or validates) an area given in client coordinates (null: all) of the window.
void InvalidateWindow(Window* w, const RECT* client_area, UINT flags);
// The parent's area (parent client coordinates) that a moved or hidden child left.
void ExposeArea(Window* parent, const RECT& area);
bool NeedsPaint(const Window* w);
// The first window (pre-order, parents first) under `root` (null: all) that needs WM_PAINT.
Window* NextWindowToPaint(Window* root);
void ReleasePaintState(Window* w);

// window_surface.cpp
// The surface a window paints into and the offset of its window rectangle on it.
cairo_surface_t* SurfaceFor(Window* w, POINT* window_origin);
void DropSurface(Window* top);
// Redirects a window tree's painting into another surface for a snapshot (null: undo).
void RedirectPainting(Window* root, cairo_surface_t* surface);
bool IsRedirected(const Window* w);

// display.cpp
void NotifyShown(Window* w);
void NotifyHidden(Window* w);
void NotifyMoved(Window* w);
void NotifyDestroyed(Window* w);
void NotifyDamaged(Window* top, const RECT& area);
void NotifyCursor(HCURSOR cursor);
void NotifyCapture(HWND capture);
void NotifyBeep(UINT type);
void ResetBeeps();

// destroy_observer.cpp: every observer hears of a window whose destruction has ended.
void NotifyDestroyObservers(HWND hwnd);

// hit_testing.cpp
// The window under a screen point and its hit-test code (sends WM_NCHITTEST).
Window* HitTestPoint(POINT screen, LRESULT* hit);

}  // namespace win::detail
