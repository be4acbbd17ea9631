/*
 * Implements a button whose drawing can be overridden and a bitmap button built on it. The
 * owner-draw request comes back to the button through OnChildNotify, which tries the message map
 * first and then the virtual DrawItem. CBitmapButton overrides DrawItem to copy one of up to four
 * loaded bitmaps, so LoadBitmaps has to succeed for at least the normal image before anything is
 * drawn.
 */
#include "framework/button.h"

#include "framework/dc.h"

CONTORA_IMPLEMENT_DYNAMIC(CButton, CWnd)
CONTORA_IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTONW, caption, style, rect, parent, id);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (message != WM_DRAWITEM) {
        return CWnd::OnChildNotify(message, wp, lp, result);
    }
    // A reflected-draw entry of the class's own map wins; otherwise the virtual DrawItem.
    if (!ReflectChildNotify(message, wp, lp, result)) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
        if (result) {
            *result = TRUE;
        }
    }
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
    // An id of 0 means that no bitmap is given for that state.
    auto name = [](UINT id) { return id ? MAKEINTRESOURCEW(id) : nullptr; };
    return LoadBitmaps(name(normal), name(selected), name(focus), name(disabled));
}

BOOL CBitmapButton::LoadBitmaps(LPCWSTR normal, LPCWSTR selected, LPCWSTR focus, LPCWSTR disabled) {
    // The old images go first, so a failed load of the normal bitmap leaves the button with none.
    for (CBitmap* bitmap : {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled}) {
        bitmap->DeleteObject();
    }
    if (!normal || !m_bitmap.LoadBitmap(normal)) {
        return FALSE;
    }
    // A failed optional bitmap makes the result FALSE, but the others stay loaded and usable.
    BOOL all = TRUE;
    if (selected && !m_bitmapSel.LoadBitmap(selected)) {
        all = FALSE;
    }
    if (focus && !m_bitmapFocus.LoadBitmap(focus)) {
        all = FALSE;
    }
    if (disabled && !m_bitmapDisabled.LoadBitmap(disabled)) {
        all = FALSE;
    }
    return all;
}

void CBitmapButton::SizeToContent() {
    BITMAP info;
    if (m_bitmap.m_hObject && m_bitmap.GetBitmap(&info)) {
        SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CBitmap* bitmap = &m_bitmap;
    UINT state = dis->itemState;
    // Selected beats focus, and focus beats disabled. A state without its own bitmap falls through
    // to the next test: selected and focused with no selected image uses the focus image.
    if ((state & ODS_SELECTED) && m_bitmapSel.m_hObject) {
        bitmap = &m_bitmapSel;
    } else if ((state & ODS_FOCUS) && m_bitmapFocus.m_hObject) {
        bitmap = &m_bitmapFocus;
    } else if ((state & ODS_DISABLED) && m_bitmapDisabled.m_hObject) {
        bitmap = &m_bitmapDisabled;
    }
    if (!bitmap->m_hObject) {
        return;
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) {
        return;
    }
    CBitmap* previous = memory.SelectObject(bitmap);
    const RECT& rc = dis->rcItem;
    dc->BitBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, &memory, 0, 0, SRCCOPY);
    // The bitmap must be selected out before the memory DC goes away, as it belongs to the button
    // and is used again.
    memory.SelectObject(previous);
}
