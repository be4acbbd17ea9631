// The message queue of the user-interface thread: sending, posting, peeking, getting and
// dispatching, key translation, registered messages, timers and the quit message.
#pragma once

#include "win/messages.h"
#include "win/types.h"

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Calls the window procedure at once (nesting is allowed). 0 with ERROR_INVALID_WINDOW_HANDLE
// for a bad window.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Posts to the queue; a null window posts a message for the thread. A posted message whose
// window is destroyed before it is retrieved is dropped.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// WM_QUIT is retrieved once the posted messages before it are gone.
void PostQuitMessage(int exit_code);

// Retrieval order, as on Windows: posted messages, the quit message, input (converted into
// mouse and key messages when retrieved, with hit testing, capture and activation), then
// WM_PAINT for windows with an update region (parents before children), then WM_TIMER for due
// timers. The window filter takes the window and its children; min/max filter message numbers
// (0, 0 for all). PM_NOREMOVE leaves the message queued.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
// 0 on WM_QUIT, else TRUE. When nothing is pending it waits: through the display host's wait
// hook when one is set; headless, the virtual clock jumps to the next timer; with no hook and
// no timer it answers a WM_NULL message for no window, so that a loop never blocks forever.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max);
// Waits as GetMessageW does, without retrieving.
BOOL WaitMessage();
// Calls the window procedure; WM_TIMER with a TIMERPROC in lParam calls the timer procedure.
LRESULT DispatchMessageW(const MSG* msg);
// Key-down messages post WM_CHAR (WM_SYSCHAR with Alt) for keys that make a character on the
// US layout, from the keyboard state: letters with Shift and Caps Lock, digits and symbols,
// space, Enter, Escape, Backspace, Tab, Ctrl+letter, and VK_PACKET characters.
BOOL TranslateMessage(const MSG* msg);

// The time (GetTickCount) and screen position of the last message retrieved.
LONG GetMessageTime();
DWORD GetMessagePos();

// The same name, ignoring case, always gives the same number in 0xC000-0xFFFF.
UINT RegisterWindowMessageW(LPCWSTR name);

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
inline constexpr UINT USER_TIMER_MINIMUM = 10;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;
// A window timer (hwnd, id) is replaced when set again; without a window the answer is a new
// id. WM_TIMER is generated when the timer is due and nothing else is pending.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Milliseconds from the window system's clock (see win/clock.h).
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Records the beep for tests (win::BeepCountForTesting) and tells the display host.
BOOL MessageBeep(UINT type);
