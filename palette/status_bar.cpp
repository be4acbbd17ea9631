/*
 * Paints a one-line text strip by hand on an owner-drawn button. CreateBar makes the control, and
 * DrawItem then fills the face and draws the window text with ellipses. DrawItem also measures the
 * uncut text and raises m_textTruncated when it is too wide; OnSize clears that flag.
 */
#include "palette/status_bar.h"

#include "framework/cstring.h"
#include "framework/dc.h"
#include "win/draw_text.h"
#include "win/gdi_objects.h"
#include "win/sys_color.h"

CONTORA_IMPLEMENT_DYNAMIC(CCtStatusBar, CButton)

CONTORA_BEGIN_MESSAGE_MAP(CCtStatusBar, CButton)
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_WM_SIZE()
CONTORA_END_MESSAGE_MAP()

CCtStatusBar::CCtStatusBar() = default;
CCtStatusBar::~CCtStatusBar() = default;

BOOL CCtStatusBar::CreateBar(CWnd* parent) {
    if (!Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(), parent, kControlId))
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return TRUE;
}

void CCtStatusBar::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    m_textTruncated = FALSE;
}

void CCtStatusBar::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect rect = dis->rcItem;
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    const HGDIOBJ old_font = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CRect area = rect;
    ::DrawTextW(dis->hDC, text, text.GetLength(), &area,
                DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    // DT_CALCRECT measures without drawing and widens the rectangle to the whole text, so it works
    // on a copy and leaves rect as the available width.
    CRect measured = rect;
    ::DrawTextW(dis->hDC, text, text.GetLength(), &measured,
                DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    if (measured.Width() > rect.Width())
        m_textTruncated = TRUE;
    // The DC belongs to the caller, so its own font goes back in.
    dc->SelectObject(old_font);
}
