// CButton and CBitmapButton: the "Button" class as framework objects.
//
// An owner-drawn button (BS_OWNERDRAW) draws itself in DrawItem: its parent's WM_DRAWITEM is
// reflected back to the button's object (CWnd::OnDrawItem), which calls DrawItem unless the
// button's message map has a CONTORA_ON_WM_DRAWITEM_REFLECT entry of its own. A button's click
// reaches the parent as BN_CLICKED (CONTORA_ON_BN_CLICKED), or the button itself through
// CONTORA_ON_CONTROL_REFLECT(BN_CLICKED, fn).
#pragma once

#include "controls/basic_controls.h"
#include "controls/button.h"
#include "framework/gdi_objects.h"
#include "framework/wnd.h"
#include "win/load_image.h"

#define CONTORA_ON_BN_CLICKED(cmd_id, fn) CONTORA_ON_CONTROL(BN_CLICKED, cmd_id, fn)
#define CONTORA_ON_BN_DOUBLECLICKED(cmd_id, fn) CONTORA_ON_CONTROL(BN_DOUBLECLICKED, cmd_id, fn)
#define CONTORA_ON_BN_SETFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(BN_SETFOCUS, cmd_id, fn)
#define CONTORA_ON_BN_KILLFOCUS(cmd_id, fn) CONTORA_ON_CONTROL(BN_KILLFOCUS, cmd_id, fn)

class CButton : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // BST_PUSHED, BST_FOCUS, BST_HOT with the check state.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The control's style word (the low 16 bits of the window style: BS_* and BS_NOTIFY,
    // BS_FLAT...).
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) {
        SendMessage(BM_SETSTYLE, style, static_cast<LPARAM>(redraw));
    }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
    }
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(
            SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
    void Click() { SendMessage(BM_CLICK); }

    // Draws an owner-drawn button; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);

    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

// An owner-drawn button that shows one of up to four bitmaps of the resource chain: the
// pressed one while it is pressed, the focus one while it has the focus, the disabled one
// while it is disabled, the normal one otherwise (each falling back to the normal one).
class CBitmapButton : public CButton {
    CONTORA_DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton() = default;

    // 0 (or null) for the ones it does not have. FALSE when the normal one cannot be loaded.
    BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
    BOOL LoadBitmaps(LPCWSTR normal, LPCWSTR selected = nullptr, LPCWSTR focus = nullptr,
                     LPCWSTR disabled = nullptr);
    // Resizes the button to the normal bitmap.
    void SizeToContent();

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
