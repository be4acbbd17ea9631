/*
 * Draws the close button itself and turns a click on it into a toggle of the pane it belongs to. A
 * pane calls CreateIn once, then PlaceAt with its width whenever that changes; both take their
 * size from ButtonSize. The command given to the constructor is what TogglePane later receives.
 */
#include "palette/preview_close_button.h"

#include <algorithm>

#include "framework/dc.h"
#include "framework/gdi_objects.h"
#include "palette/view_frame.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtPaneCloseButton, CButton)

CVrCtPaneCloseButton::CVrCtPaneCloseButton(UINT toggle_command) : m_toggle(toggle_command) {}

CVrCtPaneCloseButton::~CVrCtPaneCloseButton() = default;

CSize CVrCtPaneCloseButton::ButtonSize() {
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    return CSize(s, s - 1);
}

BOOL CVrCtPaneCloseButton::CreateIn(CWnd* pane) {
    const CSize size = ButtonSize();
    return Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_FLAT,
                  CRect(0, 0, size.cx, size.cy), pane, kId);
}

void CVrCtPaneCloseButton::PlaceAt(int width) {
    // Does nothing until CreateIn has made the window, so a pane may call this at any time.
    if (!GetSafeHwnd())
        return;
    const CSize size = ButtonSize();
    MoveWindow(width - size.cx, 0, size.cx, size.cy);
}

BOOL CVrCtPaneCloseButton::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    // The parent's WM_COMMAND is reflected to the button here; TRUE marks it as handled, so the
    // parent does not process it further.
    if (message == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (CVrCtViewFrame* group = CVrCtViewFrame::FromPane(this))
            group->TogglePane(m_toggle);
        if (result)
            *result = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wp, lp, result);
}

void CVrCtPaneCloseButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect rect(dis->rcItem);
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    if (dis->itemState & ODS_SELECTED)
        dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A cross of two diagonals, 3 pixels inside the button.
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CPen* old = dc->SelectObject(&pen);
    const int inset = 3;
    // A 17 by 16 button gives 16 - 6 = 10, with the origin at (3, 3).
    const int size = std::min(rect.Width(), rect.Height()) - 2 * inset;
    const CPoint origin(rect.left + (rect.Width() - size) / 2,
                        rect.top + (rect.Height() - size) / 2);
    dc->MoveTo(origin.x, origin.y);
    dc->LineTo(origin.x + size, origin.y + size);
    // LineTo leaves out its end point, so this diagonal starts at size - 1 and aims at -1 to cover
    // the same columns as the first.
    dc->MoveTo(origin.x + size - 1, origin.y);
    dc->LineTo(origin.x - 1, origin.y + size);
    // The pen must be out of the DC before its destructor deletes it.
    dc->SelectObject(old);
}
