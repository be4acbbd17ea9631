// OLE drag and drop: drop sources, drop targets registered on windows, and DoDragDrop.
//
// DoDragDrop runs a modal loop on the window system's message queue with the mouse captured
// by a hidden window of its own, so it follows the same input whether the queue is fed by the
// display presenter or by a test. Each mouse or key message asks the source's
// QueryContinueDrag; the window under the pointer (WindowFromPoint), or its nearest ancestor
// with a registered target, hears DragEnter, DragOver and DragLeave with the key state (MK_*)
// and the screen point; the source's GiveFeedback hears the effect the target chose. Other
// messages (paint, posted messages, timers) are dispatched as usual; key messages belong to
// the drag and are not.
//
// Left out: OleInitialize (nothing here needs it), the clipboard, drags between processes,
// auto-scroll timing and the drag-image helpers.
#pragma once

#include "ole/data_object.h"
#include "win/types.h"

struct POINTL {
    LONG x = 0;
    LONG y = 0;
};

inline constexpr DWORD DROPEFFECT_NONE = 0;
inline constexpr DWORD DROPEFFECT_COPY = 1;
inline constexpr DWORD DROPEFFECT_MOVE = 2;
inline constexpr DWORD DROPEFFECT_LINK = 4;
inline constexpr DWORD DROPEFFECT_SCROLL = 0x80000000;

// The key state of drag and drop adds the Alt key to the mouse message flags (MK_LBUTTON...).
inline constexpr DWORD MK_ALT = 0x0020;

struct IDropSource : IUnknown {
    // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to cancel; called on every
    // mouse or key message of the drag. escape_pressed is TRUE for an Esc key press.
    virtual HRESULT QueryContinueDrag(BOOL escape_pressed, DWORD key_state) = 0;
    // S_OK when the source set the cursor itself, DRAGDROP_S_USEDEFAULTCURSORS for the
    // standard ones.
    virtual HRESULT GiveFeedback(DWORD effect) = 0;

protected:
    ~IDropSource() = default;
};
COM_INTERFACE_ID(IDropSource, "{00000121-0000-0000-C000-000000000046}");

struct IDropTarget : IUnknown {
    // *effect comes in as the effects the source allows and goes out as the one the target
    // would take at this point (DROPEFFECT_NONE to refuse). point is in screen coordinates.
    virtual HRESULT DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD key_state, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) = 0;

protected:
    ~IDropTarget() = default;
};
COM_INTERFACE_ID(IDropTarget, "{00000122-0000-0000-C000-000000000046}");

inline constexpr const IID& IID_IDropSource = com::IidOf<IDropSource>();
inline constexpr const IID& IID_IDropTarget = com::IidOf<IDropTarget>();

// One target per window; the target is AddRef'd while registered. E_INVALIDARG for a null
// target, DRAGDROP_E_INVALIDHWND for a bad window, DRAGDROP_E_ALREADYREGISTERED for a window
// that has one. A window destroyed without RevokeDragDrop loses its registration (and the
// reference) inside DestroyWindow, after its WM_DESTROY and WM_NCDESTROY.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
// Releases the window's target: DRAGDROP_E_INVALIDHWND for a bad window,
// DRAGDROP_E_NOTREGISTERED when it has none.
HRESULT RevokeDragDrop(HWND hwnd);

// Runs the drag until the source drops or cancels. DRAGDROP_S_DROP when the source dropped:
// *effect is what the target's Drop answered (within allowed_effects), or DROPEFFECT_NONE
// when no target would take the data there (the target then hears DragLeave, not Drop).
// DRAGDROP_S_CANCEL when the source cancelled (Esc), when the capture was taken away, on
// WM_QUIT (which is posted again), or when no more input can arrive (headless, with the
// queue empty); *effect is DROPEFFECT_NONE. A failure that QueryContinueDrag answers ends
// the drag with that result. E_INVALIDARG for a null argument.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed_effects, DWORD* effect);
