/*
 * Draws a row of menu titles and runs the popup under the one clicked. CalcFixedLayout measures
 * the titles, and TitleRect turns those widths into rectangles for painting, clicking and placing
 * the popup, so that the three agree. OpenMenu marks its title as open while the popup is tracked,
 * and OnPaint highlights it for that time.
 */
#include "menu_bar.h"

#include "app_ids.h"
#include "controls/menu_track.h"
#include "win/menu.h"
#include "win/sys_color.h"

namespace vrelion::app {

namespace {

// Pixels on each side of a title's text.
constexpr int kTitlePadding = 10;
constexpr int kBarPadding = 3;

HFONT MenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

CONTORA_BEGIN_MESSAGE_MAP(CMenuBar, CControlBar)
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_END_MESSAGE_MAP()

CMenuBar::~CMenuBar() = default;

BOOL CMenuBar::Create(CWnd* parent, std::vector<Menu> menus) {
    // Stored before the window is made, because layout and painting read the menus.
    m_menus = std::move(menus);
    return CControlBar::Create(parent, WS_VISIBLE | CBRS_TOP, kMenuBarId);
}

CSize CMenuBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CClientDC dc(this);
    HGDIOBJ old = dc.SelectObject(MenuFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.GetSafeHdc(), &metrics);
    // Emptied first, since layout can run many times and TitleRect expects one width for each
    // menu.
    m_title_widths.clear();
    for (const Menu& menu : m_menus) {
        SIZE size{};
        GetTextExtentPoint32W(dc.GetSafeHdc(), menu.title.data(),
                              static_cast<int>(menu.title.size()), &size);
        // A text 24 pixels wide gets 24 + 2 * 10 = 44.
        m_title_widths.push_back(size.cx + 2 * kTitlePadding);
    }
    dc.SelectObject(old);
    // With a font 13 pixels high this gives 13 + 6 + 4 = 23.
    const int height = metrics.tmHeight + 2 * kBarPadding + 4;
    const int length = bStretch ? kControlBarStretchLength : 400;
    return bHorz ? CSize(length, height) : CSize(height, length);
}

CRect CMenuBar::TitleRect(std::size_t index) {
    // Measures on demand when a title is asked for before the first layout.
    if (m_title_widths.size() != m_menus.size()) {
        CalcFixedLayout(TRUE, TRUE);
    }
    CRect client;
    GetClientRect(client);
    // With widths 44, 50 and 48, title 2 starts at 3 + 44 + 50 = 97. An index past the end gives a
    // rectangle of zero width, which no point can hit.
    int x = kBarPadding;
    for (std::size_t i = 0; i < index && i < m_title_widths.size(); ++i) {
        x += m_title_widths[i];
    }
    const int width = index < m_title_widths.size() ? m_title_widths[index] : 0;
    // Stops above the shadow line that OnPaint draws in the bottom pixel row.
    return CRect(x, client.top + 1, x + width, client.bottom - 2);
}

void CMenuBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.FillSolidRect(client, GetSysColor(COLOR_MENU));
    dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1,
                     GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = dc.SelectObject(MenuFont());
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        CRect title = TitleRect(i);
        // An empty m_open equals no index, so with no menu open no title is highlighted.
        const bool open = m_open == i;
        if (open) {
            dc.FillSolidRect(title, GetSysColor(COLOR_HIGHLIGHT));
        }
        dc.SetTextColor(GetSysColor(open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        dc.DrawText(m_menus[i].title.c_str(), -1, title,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    // The old font goes back before the device context is released.
    dc.SelectObject(old);
}

void CMenuBar::OnLButtonDown(UINT, CPoint point) {
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        if (TitleRect(i).PtInRect(point)) {
            OpenMenu(i);
            return;
        }
    }
}

void CMenuBar::OpenMenu(std::size_t index) {
    if (index >= m_menus.size()) {
        return;
    }
    HMENU popup = CreatePopupMenu();
    for (const Item& item : m_menus[index].items) {
        if (item.id == 0) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(popup, MF_STRING, item.id, item.text.c_str());
        }
    }
    CRect title = TitleRect(index);
    ClientToScreen(title);
    m_open = index;
    Invalidate();
    // Paints the highlight now, because TrackPopupMenu does not return until the popup is closed.
    UpdateWindow();
    // TPM_RETURNCMD makes the call return the chosen id instead of sending it, and 0 when the
    // popup is dismissed.
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                       title.left, title.bottom, 0, GetParent()->GetSafeHwnd(), nullptr));
    DestroyMenu(popup);
    m_open.reset();
    Invalidate();
    if (command != 0) {
        // Posted, not sent, so the command runs from the message loop after this click has been
        // handled.
        GetParent()->PostMessage(WM_COMMAND, command, 0);
    }
}

}  // namespace vrelion::app
