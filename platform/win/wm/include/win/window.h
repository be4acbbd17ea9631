// Windows: creation and destruction, the tree of parents, owners and children, window text,
// properties and the per-window data of GetWindowLongPtrW, and the default window procedure.
#pragma once

#include "fs/module.h"
#include "win/messages.h"
#include "win/styles.h"
#include "win/types.h"
#include "win/window_class.h"

// Sends, in order: WM_GETMINMAXINFO (top-levels), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then
// WM_SIZE and WM_MOVE, WM_PARENTNOTIFY to the parent of a child (unless WS_EX_NOPARENTNOTIFY),
// and shows the window when the style has WS_VISIBLE. FALSE from WM_NCCREATE or -1 from
// WM_CREATE destroys the window again and answers null. hMenu is the control id of a child.
// A null parent makes a top-level; a WS_CHILD window needs a parent (ERROR_TLW_WITH_WSCHILD).
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
inline HWND CreateWindowW(LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
    return CreateWindowExW(0, class_name, window_name, style, x, y, width, height, parent, menu,
                           instance, param);
}
// Hides the window, destroys the windows it owns, sends WM_DESTROY to it and then to its
// children (parents first), moves focus, activation and capture away, then WM_NCDESTROY to
// the children first and the window last. The handle is invalid afterwards.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsWindowUnicode(HWND hwnd);

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The tree. GetParent answers the parent of a child and the owner of a pop-up; GetAncestor
// with GA_PARENT answers the desktop for top-levels.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND new_parent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
// Top-level windows by class and title (null matches any; compared ignoring case).
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name);
HWND FindWindowExW(HWND parent, HWND child_after, LPCWSTR class_name, LPCWSTR window_name);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp);
// Every descendant, depth first in z-order.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp);

// Text through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count);
int GetWindowTextLengthW(HWND hwnd);

// Properties by name (ignoring case) or atom (MAKEINTATOM).
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

// GWL_STYLE sends WM_STYLECHANGING and WM_STYLECHANGED (the frame changes only with
// SetWindowPos and SWP_FRAMECHANGED, as on Windows); GWLP_WNDPROC answers the previous
// procedure; non-negative indices address the class's cbWndExtra bytes (ERROR_INVALID_INDEX
// past them).
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
