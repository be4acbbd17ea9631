/*
 * Draws the corner grip and hands a press on it to the dialog, which runs the whole drag. The
 * dialog calls Place after size changes, and the object frees itself with its window.
 */
#include "dialog_size_grip.h"

#include "vrelion/ui/dialog.h"
#include "win/gdi.h"

CONTORA_BEGIN_MESSAGE_MAP(CNwUiSizeGrip, CWnd)
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_NCHITTEST()
CONTORA_ON_WM_NCLBUTTONDOWN()
CONTORA_END_MESSAGE_MAP()

BOOL CNwUiSizeGrip::CreateGrip() {
    LPCWSTR window_class = AfxRegisterWndClass(0, nullptr, nullptr);
    const RECT rect{0, 0, kSize, kSize};
    if (!Create(window_class, nullptr, WS_CHILD | WS_VISIBLE, rect, m_dialog, 0)) {
        return FALSE;
    }
    Place();
    return TRUE;
}

void CNwUiSizeGrip::Place() {
    CRect client;
    m_dialog->GetClientRect(&client);
    // Goes to the top of the z-order each time, so controls added later do not cover it for good.
    SetWindowPos(&wndTop, client.right - kSize, client.bottom - kSize, kSize, kSize,
                 SWP_NOACTIVATE);
    ShowWindow(m_dialog->IsZoomed() ? SW_HIDE : SW_SHOWNA);
}

// Three diagonal ridges, each a highlight line above a shadow line, in the face colour.
void CNwUiSizeGrip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen highlight(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    // With a side of 14 the offsets are 3, 7 and 11; each shadow is two lines thick.
    for (int offset = 3; offset < kSize; offset += 4) {
        CPen* old = dc.SelectObject(&highlight);
        dc.MoveTo(client.right - offset - 1, client.bottom);
        dc.LineTo(client.right, client.bottom - offset - 1);
        dc.SelectObject(&shadow);
        dc.MoveTo(client.right - offset, client.bottom);
        dc.LineTo(client.right, client.bottom - offset);
        dc.MoveTo(client.right - offset + 1, client.bottom);
        dc.LineTo(client.right, client.bottom - offset + 1);
        // The pens must not be selected in the device context when they are destroyed at the end
        // of the function.
        dc.SelectObject(old);
    }
}

// This answer makes a press arrive as WM_NCLBUTTONDOWN with the same code, which BeginSizing takes
// as the edges to move.
LRESULT CNwUiSizeGrip::OnNcHitTest(CPoint) {
    return HTBOTTOMRIGHT;
}

void CNwUiSizeGrip::OnNcLButtonDown(UINT hit, CPoint point) {
    m_dialog->BeginSizing(static_cast<LRESULT>(hit), point);
}

// The grip must therefore be created with new and never be deleted by its owner.
void CNwUiSizeGrip::PostNcDestroy() {
    delete this;
}
