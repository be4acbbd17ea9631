/*
 * Draws one line of text in a bar whose thickness follows the font. SetText stores the text and
 * asks for a repaint, CalcFixedLayout answers the layout's question for a size, and OnPaint draws
 * the background, a top line and the text.
 */
#include "status_bar.h"

#include "win/sys_color.h"

CONTORA_BEGIN_MESSAGE_MAP(CSampleStatusBar, CControlBar)
CONTORA_ON_WM_PAINT()
CONTORA_END_MESSAGE_MAP()

BOOL CSampleStatusBar::Create(CWnd* parent) {
    return CControlBar::Create(parent, WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR);
}

void CSampleStatusBar::SetText(const CString& text) {
    m_text = text;
    // Text set before Create is only stored; the first paint shows it.
    if (m_hWnd) {
        Invalidate();
    }
}

CSize CSampleStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CClientDC dc(this);
    // The measure must use the font that OnPaint draws with, or the text may not fit.
    CFont* old =
        dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    TEXTMETRICW metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    // A font 13 high gives a bar 21 high.
    int height = metrics.tmHeight + 8;
    int length = bStretch ? kControlBarStretchLength : 200;
    return bHorz ? CSize(length, height) : CSize(height, length);
}

void CSampleStatusBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(client.left, client.top, client.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
    CRect text(client);
    CalcInsideRect(text, TRUE);
    text.DeflateRect(6, 0);
    CFont* old =
        dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    // DT_NOPREFIX shows an ampersand in the text as it is.
    dc.DrawText(m_text, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SelectObject(old);
}
