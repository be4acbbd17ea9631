// The system cursors as objects. Showing a cursor is the presenter's business: it maps each
// cursor's shape to a real one. SetCursor and GetCursor belong to the window manager.
#pragma once

#include "win/types.h"

// Standard cursor ids (MAKEINTRESOURCE values), for LoadCursorW(nullptr, id).
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)

namespace gdi {

enum class CursorShape {
    kArrow,
    kIBeam,
    kWait,
    kCross,
    kUpArrow,
    kSizeNWSE,
    kSizeNESW,
    kSizeWE,
    kSizeNS,
    kSizeAll,
    kNo,
    kHand,
    kAppStarting,
    kCustom,  // made from an image (CreateIconIndirect with fIcon FALSE, .cur data)
};

// The shared cursor object of a standard id (IDC_*), or null with ERROR_RESOURCE_NAME_NOT_FOUND.
// LoadCursorW passes a null instance's ids here. DestroyCursor leaves shared cursors alone.
HCURSOR LoadSystemCursor(LPCWSTR id);

// The shape of a cursor; kCustom for cursors made from images, kArrow for a null or bad handle.
CursorShape GetCursorShape(HCURSOR cursor);

}  // namespace gdi
