// CStatic: the "Static" class as a framework object.
#pragma once

#include "controls/basic_controls.h"
#include "controls/static_control.h"
#include "framework/wnd.h"
#include "win/load_image.h"

// Wraps a static control as an object: pictures are set and read by messages to its window, while
// owner drawing comes back to it through its parent. The two macros are entries for the parent's
// message map.
#define CONTORA_ON_STN_CLICKED(cmd_id, fn) CONTORA_ON_CONTROL(STN_CLICKED, cmd_id, fn)
#define CONTORA_ON_STN_DBLCLK(cmd_id, fn) CONTORA_ON_CONTROL(STN_DBLCLK, cmd_id, fn)

class CStatic : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CWnd::Create(WC_STATICW, text, style, rect, parent, id);
    }
    // Hides CWnd's two-argument SetIcon, so on a CStatic this changes the picture shown, not the
    // window's icon. The answer is the previous picture's handle.
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
    }

    // Draws an owner-drawn static (SS_OWNERDRAW); the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    // A parent that handles WM_DRAWITEM itself must call CWnd::OnDrawItem or reflect the message,
    // or it does not arrive here.
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
