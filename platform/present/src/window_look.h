// How a top-level window shows on the display, decided from its styles and its frame.
//
// A window with a caption (WS_CAPTION) whose non-client area is the standard frame shows in a
// GTK window with the display's own title bar and border, which stand in for the window's
// caption and frame: the display moves, sizes and closes it, and GTK shows the rest of the
// window (menu bar, edges and client area) from the window's surface. A captioned window that
// lays out its own non-client area (its client area reaches into where the caption would be)
// draws its own caption and shows bare. WS_POPUP windows without a caption (menus, tooltips,
// drop-downs) show as GTK pop-ups, placed exactly where the window is, without the display's
// window manager; WS_EX_APPWINDOW asks for a bare top-level that the window manager manages.
#pragma once

#include "win/types.h"

namespace present {

enum class WindowKind {
    kFramed,  // GTK_WINDOW_TOPLEVEL with the display's decorations
    kBare,    // GTK_WINDOW_TOPLEVEL, undecorated
    kPopup,   // GTK_WINDOW_POPUP (override-redirect)
};

struct WindowLook {
    WindowKind kind = WindowKind::kBare;
    bool resizable = false;  // the user may size a framed window (WS_THICKFRAME)
    bool tool = false;       // WS_EX_TOOLWINDOW
    HWND owner = nullptr;    // shown over its owner (transient)
    // The thickness of the window's own frame that the display's decorations replace: the
    // part of the window rectangle that is not shown (all zero unless framed).
    RECT frame;
};

WindowLook LookOfWindow(HWND hwnd);

// The part of a window rectangle (screen coordinates) that GTK shows, and back.
RECT ShownRect(const WindowLook& look, const RECT& window_rect);
RECT WindowRectFromShown(const WindowLook& look, const RECT& shown_rect);

}  // namespace present
