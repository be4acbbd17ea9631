// The window objects behind HWNDs, the handle table, and the rule that keeps destroyed
// windows' memory alive until no window procedure is running.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "win/gdi_objects.h"
#include "win/messages.h"
#include "win/types.h"
#include "win/window_class.h"

namespace win::detail {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON icon_small = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCWSTR menu_name = nullptr;  // an integer resource id or a pointer to menu_name_text
    std::u16string menu_name_text;
    std::vector<BYTE> extra;
    int window_count = 0;
};

struct WindowProp {
    std::u16string name;  // empty for an atom
    ATOM atom = 0;
    HANDLE data = nullptr;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;

    // Identity and data.
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    UINT_PTR id = 0;  // the control id of a child, the menu of a top-level
    HINSTANCE instance = nullptr;
    LONG_PTR user_data = 0;
    std::u16string text;
    HFONT font = nullptr;
    HICON icon_big = nullptr;
    HICON icon_small = nullptr;
    std::vector<WindowProp> props;
    std::vector<BYTE> extra;

    // Tree: the desktop is the parent of top-levels; children are kept top of z-order first.
    Window* parent = nullptr;
    Window* owner = nullptr;
    std::vector<Window*> children;

    // Geometry, in the parent's client coordinates (screen for top-levels).
    RECT window_rect;
    RECT client_rect;
    RECT normal_rect;  // the restored rectangle while minimised or maximised
    POINT min_position{-1, -1};
    POINT max_position{-1, -1};

    // Painting: the update region in client coordinates (null when nothing is invalid).
    HRGN update_region = nullptr;
    bool erase_pending = false;
    bool frame_pending = false;
    bool internal_paint = false;
    bool redraw_off = false;
    bool painting = false;  // between BeginPaint and EndPaint

    // Lifetime.
    bool created = false;     // WM_NCCREATE succeeded
    bool destroying = false;  // DestroyWindow has started
    bool dead = false;        // the handle is no longer valid

    // Top-levels only: the surface the window and its children paint into.
    cairo_surface_t* surface = nullptr;
};

// The window of a handle, or null (with ERROR_INVALID_WINDOW_HANDLE) for a stale or bad one.
Window* GetWindowObject(HWND hwnd);
// Null without touching the last error.
Window* FindWindowObject(HWND hwnd);
Window* Desktop();
HWND DesktopHandle();

// A new window in the handle table, not yet linked into the tree.
Window* AllocateWindow();
// Takes the handle out of use; the memory stays until the outermost call returns.
void RetireWindow(Window* window);

// Held by every call that may run a window procedure: windows retired meanwhile are freed
// when the outermost scope ends, so a Window* held across a callback never dangles (check
// `dead` after callbacks).
class CallScope {
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

// Every live window except the desktop, in no particular order (for resets and enumeration).
std::vector<Window*> AllWindows();

// Tree helpers.
bool IsTopLevel(const Window* w);     // parent is the desktop
bool IsChildWindow(const Window* w);  // WS_CHILD
Window* TopLevelOf(Window* w);        // the ancestor whose parent is the desktop
bool IsDescendant(const Window* ancestor, const Window* w);  // strict
bool IsReallyVisible(const Window* w);  // it and every ancestor have WS_VISIBLE
void Unlink(Window* w);
// Links into parent's children: at the top or bottom of its band (topmost windows come first
// among top-levels), or after `after`.
enum class ZPlace { kTop, kBottom, kAfter };
void LinkInto(Window* parent, Window* w, ZPlace place, Window* after = nullptr);

LRESULT CallProc(Window* w, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace win::detail
